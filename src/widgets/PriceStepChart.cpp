/*
 * Paints an auction's price history as a step chart whose plot rectangle is sized from the font,
 * leaving margins for labels. setChart keeps a PriceChart and asks for a repaint only when the
 * chart has changed. paintEvent takes the time and price extents from chartSpan and maps
 * milliseconds and cents to pixels through two lambdas. It then draws the frame and axis labels,
 * the optional maximum line, and the optional bid-sent and bid-recorded uprights. After those come
 * the standing-price path with a dot per bid, and a legend that names only what was drawn.
 */
#include "widgets/PriceStepChart.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

namespace quillet {

namespace {

// Whole dollars come from integer division and the cents are zero-padded to two digits, so 4605
// gives "$46.05" and 700 gives "$7.00".
QString centsText(qint64 cents)
{
    return QStringLiteral("$%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString timeText(qint64 ms)
{
    // Formatted in UTC, so the same chart shows the same labels whatever the machine's time zone.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("MMM d HH:mm:ss"));
}

} // namespace

PriceStepChart::PriceStepChart(QWidget* parent)
    : QWidget(parent)
{
    // Together with autofill, the widget is cleared to the palette's Base colour before each
    // paint, so the background follows the theme.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PriceStepChart::setChart(const PriceChart& chart)
{
    // An unchanged chart costs no repaint; this relies on PriceChart's equality comparing every
    // drawn field.
    if (chart == m_chart)
        return;
    m_chart = chart;
    update();
}

void PriceStepChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QFontMetrics fm = fontMetrics();

    const std::optional<ChartSpan> span = chartSpan(m_chart);
    // An empty span is the case with nothing to scale against, so the placeholder text is drawn
    // instead of axes.
    if (!span) {
        p.setPen(pal.color(QPalette::PlaceholderText));
        p.drawText(rect(), Qt::AlignCenter, tr("No bids yet"));
        return;
    }

    // The plot area leaves room for the price labels at the left, the time
    // labels below and the legend above.
    const int left = fm.horizontalAdvance(centsText(span->highCents)) + 10;
    // Worked example: with a 60 px wide top price label and a 14 px font height, the plot starts
    // 70 px from the left and 22 px from the top and bottom, and stops 12 px from the right.
    const QRect plot = rect().adjusted(left, fm.height() + 8, -12, -(fm.height() + 8));
    // Below 20 px in either direction nothing more is drawn; the labels and legend would overlap
    // the plot.
    if (plot.width() < 20 || plot.height() < 20)
        return;
    auto xOf = [&](qint64 ms) {
        // This is a linear map from the span's time range onto the plot width. With fromMs 0, toMs
        // 1000 and width 200, a time of 250 ms lands 50 px right of plot.left().
        return plot.left() + double(ms - span->fromMs) * plot.width() / double(span->toMs - span->fromMs);
    };
    auto yOf = [&](qint64 cents) {
        // Screen y grows downward, so the low price sits on the bottom edge and the high price on
        // the top edge. With low 1000, high 3000 and height 100, 2000 cents lands 50 px above the
        // bottom.
        return plot.bottom()
            - double(cents - span->lowCents) * plot.height() / double(span->highCents - span->lowCents);
    };

    // Frame and axis labels.
    p.setPen(QPen(pal.color(QPalette::Mid), 1));
    p.drawRect(plot);
    p.setPen(pal.color(QPalette::Text));
    // The price labels are right-aligned 6 px short of the plot and centred vertically on its top
    // and bottom edges.
    p.drawText(QRect(0, plot.top() - fm.height() / 2, left - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
        centsText(span->highCents));
    p.drawText(QRect(0, plot.bottom() - fm.height() / 2, left - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
        centsText(span->lowCents));
    // Both time labels share one rectangle under the plot: the start is aligned left here, and the
    // end is aligned right on the next line.
    p.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignLeft, timeText(span->fromMs));
    p.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignRight, timeText(span->toMs));

    // The user's maximum.
    const QColor maximumColour = pal.color(QPalette::Text);
    // The maximum is optional, and its line is drawn only when one is set.
    if (m_chart.maximumCents) {
        p.setPen(QPen(maximumColour, 1.5, Qt::DashLine));
        const double y = yOf(*m_chart.maximumCents);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    // The program's bid: when it left, and when the site recorded it.
    const QColor snipeColour = pal.color(QPalette::Link);
    // The same colour for both, told apart by the line: themes set Link with
    // care, LinkVisited often not.
    const QColor arrivalColour = snipeColour;
    // Draws a full-height vertical line at the given time. An absent time draws nothing, so a bid
    // that was never sent or recorded leaves no mark.
    auto upright = [&](std::optional<qint64> at, const QColor& colour, Qt::PenStyle style) {
        if (!at)
            return;
        p.setPen(QPen(colour, 1.5, style));
        const double x = xOf(*at);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    };
    upright(m_chart.snipeAtMs, snipeColour, Qt::DotLine);
    upright(m_chart.arrivalAtMs, arrivalColour, Qt::SolidLine);

    // The standing price: flat from each bid to the next, the last to the end;
    // a dot at each bid's own amount.
    const QColor stepColour = pal.color(QPalette::Highlight);
    // The path starts at the first standing step, so it depends on standingPrices returning at
    // least one step whenever chartSpan gave a span.
    const QList<PriceStep> standing = standingPrices(m_chart.steps);
    QPainterPath path;
    path.moveTo(xOf(standing.first().atMs), yOf(standing.first().cents));
    for (qsizetype i = 1; i < standing.size(); ++i) {
        // Each step first runs flat at the previous price up to the new time, then jumps upright.
        // Steps (t1, 10) and (t2, 15) trace (t1,10) → (t2,10) → (t2,15).
        path.lineTo(xOf(standing[i].atMs), yOf(standing[i - 1].cents));
        path.lineTo(xOf(standing[i].atMs), yOf(standing[i].cents));
    }
    // The last price runs on to endAtMs when that lies later; when there is no end time, or it
    // lies earlier, the line stops at the last step.
    const qint64 lastAt = std::max(standing.last().atMs, m_chart.endAtMs.value_or(standing.last().atMs));
    path.lineTo(xOf(lastAt), yOf(standing.last().cents));
    p.setPen(QPen(stepColour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(stepColour);
    // The dots come from the raw steps rather than the standing prices, so a bid whose own amount
    // differs from the standing price shows its dot off the line.
    for (const PriceStep& step : m_chart.steps)
        p.drawEllipse(QPointF(xOf(step.atMs), yOf(step.cents)), 3, 3);

    // The legend above the plot, only for what is drawn.
    struct Key {
        QString text;
        QColor colour;
        Qt::PenStyle style;
    };
    // Price is always listed; the other keys are added under the same conditions that drew their
    // lines above.
    QList<Key> keys { { tr("Price"), stepColour, Qt::SolidLine } };
    if (m_chart.maximumCents)
        keys.append({ tr("Your maximum"), maximumColour, Qt::DashLine });
    if (m_chart.snipeAtMs)
        keys.append({ tr("Bid sent"), snipeColour, Qt::DotLine });
    if (m_chart.arrivalAtMs)
        keys.append({ tr("Bid recorded"), arrivalColour, Qt::SolidLine });
    int x = plot.left();
    // The legend's sample lines sit at the vertical middle of the first text line above the plot.
    const int y = 4 + fm.height() / 2;
    p.setBrush(Qt::NoBrush);
    for (const Key& key : keys) {
        p.setPen(QPen(key.colour, 2, key.style));
        p.drawLine(x, y, x + 18, y);
        p.setPen(pal.color(QPalette::Text));
        p.drawText(QPoint(x + 22, 4 + fm.ascent()), key.text);
        // Each key takes an 18 px sample, a 4 px gap, its text and 14 px before the next key.
        x += 22 + fm.horizontalAdvance(key.text) + 14;
    }
}

} // namespace quillet
