#pragma once
// What the item window's price chart shows, as plain values: the steps of the
// price over time, the user's maximum and the moments of the program's bid.
// Built by the bidding code, painted by a widget; no widgets here.
#include <QList>
#include <QString>
#include <optional>

namespace quillet {

// One bid that moved the price: from atMs (a wall-clock reading of the site's
// clock in ms, as if it were UTC) on, the price
// stands at cents until the next step.
struct PriceStep {
    qint64 atMs = 0;
    qint64 cents = 0;
    QString bidder;
    bool operator==(const PriceStep&) const = default;
};

struct PriceChart {
    QList<PriceStep> steps; // oldest first
    std::optional<qint64> maximumCents; // the user's maximum, a horizontal line
    std::optional<qint64> snipeAtMs; // the moment the program sent its bid
    std::optional<qint64> arrivalAtMs; // the moment the site recorded it
    std::optional<qint64> endAtMs; // the auction's end, where the last step runs to

    bool operator==(const PriceChart&) const = default;
};

// The span a chart must show: every step, the marks, the end and the maximum,
// with room so that a single point or a flat line still has a height and a
// width. Empty for a chart without steps.
struct ChartSpan {
    qint64 fromMs = 0;
    qint64 toMs = 0;
    qint64 lowCents = 0;
    qint64 highCents = 0;
    bool operator==(const ChartSpan&) const = default;
};
std::optional<ChartSpan> chartSpan(const PriceChart& chart);

// The price the auction stood at from each step on. A page lists outbid
// maximums after the bid that holds the price, so a later row may show less;
// the standing price never falls, and such a row leaves it where it was.
QList<PriceStep> standingPrices(const QList<PriceStep>& steps);

} // namespace quillet
