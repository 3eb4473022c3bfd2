#include "bidding/BidCountdown.h"

#include <algorithm>
#include <cmath>

namespace quillet {

const QString BidCountdown::kCountingDown = QStringLiteral(" Counting Down: ");

namespace {

float boundedLateness(float lateSeconds)
{
    if (!std::isfinite(lateSeconds) || lateSeconds < 0)
        return 0;
    return std::min(lateSeconds, BidCountdown::kMaxLateSeconds);
}

} // namespace

BidCountdown::BidCountdown(const Clock& clock, float lateSeconds)
    : m_clock(clock)
    , m_lateSeconds(boundedLateness(lateSeconds))
    , m_startMs(clock.monotonicMs())
    , m_bidMomentMs(m_startMs + kBidAfterMs - std::llround(double(m_lateSeconds) * 1000.0))
{
}

qint64 BidCountdown::msUntilBid() const
{
    return m_bidMomentMs - m_clock.monotonicMs();
}

qint64 BidCountdown::nextSleepMs() const
{
    return std::clamp<qint64>(msUntilBid(), 0, kTextIntervalMs);
}

float BidCountdown::secondsShown() const
{
    const qint64 elapsedSeconds = std::max<qint64>(0, m_clock.monotonicMs() - m_startMs) / 1000;
    return float(kBidAfterMs / 1000) - float(elapsedSeconds) - m_lateSeconds;
}

QString BidCountdown::statusText() const
{
    return kCountingDown + plainNumberText(secondsShown());
}

QString plainNumberText(float value)
{
    // Seven significant digits is what a 32-bit float holds; 'f' keeps it free
    // of exponents, and the trailing zeros go.
    // A float such as 117.7 prints as 117.699997: round to seven digits first.
    QString text = QString::number(QString::number(double(value), 'g', 7).toDouble(), 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace quillet
