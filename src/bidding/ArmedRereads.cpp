/*
 * Keeps, for each item, the monotonic time of its last page read, and decides from it whether an
 * armed row has crossed a re-read mark since then. recordRead and forget maintain that map. due
 * caches the marks for the last threshold asked for, then compares the row's time left now with
 * its time left at the last read.
 */
#include "bidding/ArmedRereads.h"

#include <algorithm>

namespace quillet {

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kBeforeRunMs = 30'000;

} // namespace

ArmedRereads::ArmedRereads(const Clock& clock)
    : m_clock(clock)
{
}

void ArmedRereads::recordRead(const QString& item)
{
    m_readAtMs.insert(item, m_clock.monotonicMs());
}

void ArmedRereads::forget(const QString& item)
{
    m_readAtMs.remove(item);
}

QList<qint64> ArmedRereads::marksMs(double thresholdSeconds)
{
    const auto runStartMs = static_cast<qint64>(thresholdSeconds * 1000);
    QList<qint64> marks;
    // Example: a run at 300 s gives the marks 1800000, 600000 and 330000 ms; the 4-minute mark,
    // 240000, falls inside the run and is dropped.
    for (const qint64 mark : { 30 * kMinuteMs, 10 * kMinuteMs, 4 * kMinuteMs, runStartMs + kBeforeRunMs }) {
        if (mark > runStartMs && !marks.contains(mark))
            marks.append(mark);
    }
    std::sort(marks.begin(), marks.end(), std::greater<>());
    return marks;
}

bool ArmedRereads::due(const QString& item, qint64 msLeft, double thresholdSeconds) const
{
    if (thresholdSeconds != m_marksThreshold) {
        m_marks = marksMs(thresholdSeconds);
        m_marksThreshold = thresholdSeconds;
    }
    // Most armed rows end far beyond the first mark: they cost no look-up.
    if (m_marks.isEmpty() || msLeft > m_marks.front())
        return false;
    const auto found = m_readAtMs.constFind(item);
    if (found == m_readAtMs.constEnd())
        return false;
    // The row's time left when it was last read.
    const qint64 atRead = msLeft + (m_clock.monotonicMs() - *found);
    return std::any_of(m_marks.begin(), m_marks.end(), [&](qint64 mark) { return msLeft <= mark && atRead > mark; });
}

} // namespace quillet
