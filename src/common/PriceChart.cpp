/*
 * Computes the time and price bounds a price chart must cover, and the never-falling standing
 * price after each bid row.
 */
#include "common/PriceChart.h"

#include <algorithm>

namespace quillet {

std::optional<ChartSpan> chartSpan(const PriceChart& chart)
{
    if (chart.steps.isEmpty())
        return std::nullopt;
    // Starts from the first step so that min and max have real values to compare against.
    ChartSpan span { chart.steps.first().atMs, chart.steps.first().atMs, chart.steps.first().cents,
        chart.steps.first().cents };
    auto takeTime = [&span](qint64 ms) {
        span.fromMs = std::min(span.fromMs, ms);
        span.toMs = std::max(span.toMs, ms);
    };
    auto takeCents = [&span](qint64 cents) {
        span.lowCents = std::min(span.lowCents, cents);
        span.highCents = std::max(span.highCents, cents);
    };
    for (const PriceStep& step : chart.steps) {
        takeTime(step.atMs);
        takeCents(step.cents);
    }
    // The snipe, arrival and end marks widen only the time range; the maximum widens only the
    // price range.
    for (const auto& mark : { chart.snipeAtMs, chart.arrivalAtMs, chart.endAtMs })
        if (mark)
            takeTime(*mark);
    if (chart.maximumCents)
        takeCents(*chart.maximumCents);

    // A lone point or a flat line still gets an axis: a minute, a dollar.
    constexpr qint64 kMinimumMs = 60'000;
    constexpr qint64 kMinimumCents = 100;
    // Example: a lone step of 250 cents gets toMs = fromMs + 60000, then lowCents = 150; the pad
    // of 10 gives 140 to 260. With 50 cents, lowCents stops at 0, highCents becomes 100, and the
    // pad gives 0 to 110.
    if (span.toMs - span.fromMs < kMinimumMs)
        span.toMs = span.fromMs + kMinimumMs;
    if (span.highCents - span.lowCents < kMinimumCents)
        span.lowCents = std::max<qint64>(0, span.highCents - kMinimumCents);
    if (span.highCents - span.lowCents < kMinimumCents)
        span.highCents = span.lowCents + kMinimumCents;
    // A tenth above and below so that the lines do not touch the frame.
    const qint64 pad = (span.highCents - span.lowCents) / 10;
    span.lowCents = std::max<qint64>(0, span.lowCents - pad);
    span.highCents += pad;
    return span;
}

QList<PriceStep> standingPrices(const QList<PriceStep>& steps)
{
    QList<PriceStep> standing;
    standing.reserve(steps.size());
    // Each row keeps its own time and bidder; only cents is raised. For example, 100, 150, 120
    // becomes 100, 150, 150.
    for (const PriceStep& step : steps) {
        standing.append(step);
        if (standing.size() > 1)
            standing.last().cents = std::max(step.cents, standing[standing.size() - 2].cents);
    }
    return standing;
}

} // namespace quillet
