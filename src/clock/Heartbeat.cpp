#include "clock/Heartbeat.h"

#include "common/Clock.h"

namespace quillet {

Heartbeat::Heartbeat(const Clock& clock, Steps& steps)
    : m_clock(clock)
    , m_steps(steps)
{
}

void Heartbeat::beat()
{
    // The hold is asked before the clock is read: a jump it sees starts the
    // site clock's measurement now.
    const bool snipesMayRun = m_steps.snipesMayRun();
    const QDateTime localNow = m_clock.localNow();
    m_steps.showClock(localNow);
    if (snipesMayRun)
        m_steps.checkSnipes();
    const QDateTime siteNow = m_steps.siteNow(localNow);
    m_steps.showTimeLeft(siteNow);
    m_steps.showNextSnipe();
    m_steps.keepAwake();
    m_steps.warmUpBrowser();
    m_steps.markFinalReads(siteNow);
    m_steps.readPendingRow();
}

} // namespace quillet
