#pragma once
// Holds the computer awake while a bid run is going or a snipe's run would
// start within the hour, and lets go as soon as neither holds: a suspended
// machine sends no bid.
#include "upkeep/SleepInhibitor.h"

namespace quillet {

class StayAwake final {
public:
    // How far ahead of a snipe's run the computer is kept awake.
    static constexpr double kLookAheadSeconds = 3600;

    explicit StayAwake(SleepInhibitor& inhibitor);

    // One look per tick: runsUnderWay bid runs are in progress and snipesDue
    // armed rows have their run start within kLookAheadSeconds. Takes or lets
    // go of the inhibitor only when the answer changes.
    void update(int runsUnderWay, int snipesDue);
    bool holding() const { return m_holding; }

private:
    SleepInhibitor& m_inhibitor;
    bool m_holding = false;
};

} // namespace quillet
