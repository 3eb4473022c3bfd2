/*
 * Keeps each item's failure streak and when it may next be read; a failure recomputes the pause, a
 * success forgets the row.
 */
#include "retrieval/RetrySchedule.h"

#include <algorithm>

namespace quillet {

qint64 RetrySchedule::ceilingMs() const
{
    return std::clamp(m_ceilingMs, kFirstPauseMs, kLongestPauseMs);
}

qint64 RetrySchedule::pauseAfter(int failures, qint64 ceilingMs)
{
    const qint64 ceiling = std::clamp(ceilingMs, kFirstPauseMs, kLongestPauseMs);
    qint64 pause = kFirstPauseMs;
    // Stopping at the ceiling keeps long streaks from overflowing: 3 failures with a 5000 ms
    // ceiling go 2000, 4000, 8000, then are clamped to 5000.
    for (int i = 1; i < failures && pause < ceiling; ++i)
        pause *= 2;
    return std::min(pause, ceiling);
}

void RetrySchedule::failed(const QString& item)
{
    Row& row = m_rows[item];
    row.failures += 1;
    row.pauseMs = pauseAfter(row.failures, m_ceilingMs);
    row.dueAtMs = m_clock->monotonicMs() + row.pauseMs;
}

bool RetrySchedule::due(const QString& item) const
{
    const auto found = m_rows.constFind(item);
    // An item that never failed is due; one due at 10000 ms is due from 9500.
    return found == m_rows.constEnd() || m_clock->monotonicMs() >= found->dueAtMs - kEarlyMs;
}

int RetrySchedule::failures(const QString& item) const
{
    return m_rows.value(item).failures;
}

qint64 RetrySchedule::pauseMs(const QString& item) const
{
    return m_rows.value(item).pauseMs;
}

qint64 retryCeilingForTicks(float ticks)
{
    const double ms = static_cast<double>(ticks) * 30'000.0;
    // Zero, negative or NaN input gives the first pause; 2 ticks give 60000 ms.
    if (!(ms > 0))
        return RetrySchedule::kFirstPauseMs;
    return static_cast<qint64>(std::min(ms, static_cast<double>(RetrySchedule::kLongestPauseMs)));
}

} // namespace quillet
