#pragma once
// Holds the computer awake while a bid run is going or a snipe's run would
// start within the hour, and lets go as soon as neither holds: a suspended
// machine sends no bid. The reason handed to the login manager says what is
// due, and follows it when that changes.
#include "upkeep/SleepInhibitor.h"

#include <QDateTime>
#include <functional>

namespace quillet {

class StayAwake final {
public:
    // How far ahead of a snipe's run the computer is kept awake.
    static constexpr double kLookAheadSeconds = 3600;
    // A snipe's bid leaves this long before the lead time says.
    static constexpr qint64 kBidMarginMs = 2000;

    // leadSeconds: the snipe lead time now (minutes and seconds together).
    StayAwake(SleepInhibitor& inhibitor, std::function<double()> leadSeconds);

    // One look per tick: runsUnderWay bid runs are in progress and snipesDue
    // armed rows have their run start within kLookAheadSeconds; firstEnd is
    // the local time at which the first armed auction ends (invalid when none).
    // Takes or lets go of the inhibitor only when the answer changes, and
    // takes it anew when its reason changes.
    void update(int runsUnderWay, int snipesDue, const QDateTime& firstEnd = {});
    bool holding() const { return m_holding; }
    // The reason given with the hold; empty while nothing is held.
    QString reason() const { return m_reason; }

    // "A bid is under way", or "A snipe is due at 12:04" (the bid's local
    // time in the locale's short form, to the minute), or "A snipe is due"
    // without a time.
    static QString reasonText(bool bidUnderWay, const QDateTime& bidAt);

private:
    SleepInhibitor& m_inhibitor;
    std::function<double()> m_leadSeconds;
    bool m_holding = false;
    QString m_reason;
};

} // namespace quillet
