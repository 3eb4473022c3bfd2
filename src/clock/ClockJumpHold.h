#pragma once
// After the wall clock jumped (a resume, or a clock set by hand or by time
// synchronisation), site time now is off by the jump until the site clock has
// been measured again. The two-second tick asks here whether it may check the
// snipes: after a jump it may not until the new measurement has ended (or a
// bounded wait has passed); released() then asks for that check at once.
#include "common/Clock.h"
#include "common/ResumeWatch.h"

#include <QObject>
#include <functional>

namespace quillet {

class SiteClock;

class ClockJumpHold final : public QObject {
    Q_OBJECT
public:
    // A measurement that has not ended by then no longer holds the snipes.
    static constexpr qint64 kHoldBoundMs = 10'000;

    // measure: starts a measurement of siteClock (the clock label's click).
    ClockJumpHold(const Clock& clock, SiteClock& siteClock, std::function<void()> measure, QObject* parent = nullptr);

    // One tick: true when this tick may check the snipes. A jump seen now
    // starts a measurement and holds the snipes until it has ended.
    bool tick();
    bool holding() const { return m_holding; }

signals:
    // A jump was seen (the measurement has just been asked for).
    void jumped();
    // The hold is over: check the snipes now, with the new offset.
    void released();

private:
    void release();

    const Clock& m_clock;
    SiteClock& m_siteClock;
    std::function<void()> m_measure;
    ResumeWatch m_watch;
    bool m_holding = false;
    bool m_measureAgain = false;
    qint64 m_heldAtMs = 0;
};

} // namespace quillet
