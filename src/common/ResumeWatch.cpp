/*
 * Each look compares how far the wall clock and the monotonic clock moved since the previous look,
 * then takes both as the new base. For example, 60 s of wall time against 2 s of monotonic time is
 * a jump of 58000 ms, which counts as a resume; llabs also catches a clock set back.
 */
#include "common/ResumeWatch.h"

#include <cstdlib>

namespace quillet {

ResumeWatch::ResumeWatch(const Clock& clock)
    : m_clock(clock)
    , m_lastWallMs(wallMs())
    , m_lastMonotonicMs(clock.monotonicMs())
{
}

qint64 ResumeWatch::wallMs() const
{
    return m_clock.localNow().toMSecsSinceEpoch();
}

bool ResumeWatch::resumedSinceLastLook()
{
    const qint64 wall = wallMs();
    const qint64 monotonic = m_clock.monotonicMs();
    const qint64 jump = (wall - m_lastWallMs) - (monotonic - m_lastMonotonicMs);
    m_lastWallMs = wall;
    m_lastMonotonicMs = monotonic;
    return std::llabs(jump) > kJumpMs;
}

} // namespace quillet
