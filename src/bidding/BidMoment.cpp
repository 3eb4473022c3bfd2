/*
 * Turns a site-clock reading of the auction's end into a deadline on the monotonic clock, so every
 * later question (time to the moment, next sleep, when the shown second changes, when to send) is
 * that deadline minus the clock's current monotonic reading. Transit samples only bring the send
 * forward; the moment itself is never moved by them.
 */
#include "bidding/BidMoment.h"

#include <algorithm>

namespace quillet {

const QString BidMoment::kCountingDown = QStringLiteral(" Counting Down: ");

qint64 siteMsBetween(const QDateTime& from, const QDateTime& to)
{
    // Rebuilding each reading as UTC from its bare date and time ignores any zone it carried:
    // 12:00:00.000 and 12:00:05.250 give 5250 whatever their zones.
    const auto plain
        = [](const QDateTime& when) { return QDateTime(when.date(), when.time(), Qt::UTC).toMSecsSinceEpoch(); };
    return plain(to) - plain(from);
}

BidMoment::BidMoment(const Clock& clock, qint64 leadMs)
    : m_clock(clock)
    , m_leadMs(std::max<qint64>(0, leadMs))
{
}

void BidMoment::anchorToEnd(const QDateTime& siteEnd, const QDateTime& siteNow)
{
    anchorToMsLeft(siteMsBetween(siteNow, siteEnd));
}

void BidMoment::anchorToMsLeft(qint64 msLeft)
{
    // A negative msLeft is kept as is, so an auction already past reads as due and ended at once.
    m_endMonotonicMs = m_clock.monotonicMs() + msLeft;
    m_anchored = true;
}

qint64 BidMoment::msUntilEnd() const
{
    return m_endMonotonicMs - m_clock.monotonicMs();
}

qint64 BidMoment::msUntilMoment() const
{
    return msUntilEnd() - m_leadMs - kBeforeLeadMs;
}

qint64 BidMoment::nextSleepMs() const
{
    return std::clamp<qint64>(msUntilMoment(), 0, kTextIntervalMs);
}

qint64 BidMoment::msUntilTextChanges() const
{
    const qint64 left = msUntilMoment();
    if (left <= 0)
        return 0;
    // Counts to the next whole-second boundary of the text: left 2300 gives 300, left 2000 gives
    // 1000 rather than 0.
    return (left - 1) % 1000 + 1;
}

void BidMoment::noteTransit(qint64 ms)
{
    if (ms < 0)
        return;
    m_transits.insert(m_transits.begin(), ms);
    // Newest first; a fourth sample pushes out the oldest.
    if (m_transits.size() > size_t(kTransitSamples))
        m_transits.pop_back();
}

qint64 BidMoment::aimLeadMs() const
{
    if (m_transits.empty())
        return 0;
    // Transits 120, 80 and 95 give 80, capped to 50.
    return std::min(*std::min_element(m_transits.begin(), m_transits.end()), kMaxAimLeadMs);
}

QString BidMoment::statusText() const
{
    const qint64 left = std::max<qint64>(0, msUntilMoment());
    // Rounds up: 1 to 1000 ms show 1, 1001 shows 2, and 0 once the moment has passed.
    return kCountingDown + QString::number((left + 999) / 1000);
}

} // namespace quillet
