#include "clock/OffsetRefinement.h"

#include <algorithm>

namespace quillet {

void OffsetRefinement::addRead(qint64 siteSecondMs, qint64 sentMs, qint64 receivedMs)
{
    // Stamped at the middle of its round trip: a page made earlier or later
    // within it is off by at most half the round trip.
    const qint64 middle = sentMs + std::max<qint64>(0, receivedMs - sentMs) / 2;
    const qint64 low = siteSecondMs - middle;
    const qint64 high = low + kSecondMs;

    ++m_reads;
    if (m_reads == 1) {
        m_low = low;
        m_high = high;
        return;
    }
    const qint64 meetLow = std::max(m_low, low);
    const qint64 meetHigh = std::min(m_high, high);
    if (meetLow < meetHigh) {
        m_low = meetLow;
        m_high = meetHigh;
        return;
    }
    // Nothing in common: the latest read is the one to believe.
    ++m_restarts;
    m_low = low;
    m_high = high;
}

bool OffsetRefinement::done() const
{
    return m_reads >= m_maxReads || (m_reads > 0 && widthMs() < kTargetWidthMs);
}

} // namespace quillet
