/*
 * Holds the snipe check after the ResumeWatch sees a wall-clock jump: tick() asks for a
 * measurement and returns false until the site clock's synchronised() ends the hold, or
 * kHoldBoundMs pass.
 */
#include "clock/ClockJumpHold.h"

#include "clock/SiteClock.h"

namespace quillet {

ClockJumpHold::ClockJumpHold(const Clock& clock, SiteClock& siteClock, std::function<void()> measure, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_siteClock(siteClock)
    , m_measure(std::move(measure))
    , m_watch(clock)
{
    connect(&m_siteClock, &SiteClock::synchronised, this, [this] {
        if (!m_holding)
            return;
        // A measurement that began before the jump may have read the wall
        // clock from before it: one more is measured.
        if (m_measureAgain) {
            m_measureAgain = false;
            if (m_measure)
                m_measure();
            // A second measurement is running, so the hold waits for its synchronised().
            if (m_siteClock.measuring())
                return;
        }
        release();
    });
}

bool ClockJumpHold::tick()
{
    if (m_watch.resumedSinceLastLook()) {
        m_holding = true;
        m_heldAtMs = m_clock.monotonicMs();
        // True only when a measurement was already running when the jump was seen.
        m_measureAgain = m_siteClock.measuring();
        emit jumped();
        if (m_measure)
            m_measure();
        return false;
    }
    // Example: held at 5 000 ms, the first tick at 15 000 ms or later releases the hold.
    if (m_holding && m_clock.monotonicMs() - m_heldAtMs >= kHoldBoundMs)
        release();
    // The tick that releases the hold returns true, so it checks the snipes itself.
    return !m_holding;
}

void ClockJumpHold::release()
{
    m_holding = false;
    emit released();
}

} // namespace quillet
