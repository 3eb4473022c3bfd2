#include "bidding/ItemChart.h"

#include "bidding/BidJournal.h"
#include "common/DateText.h"

#include <QFile>
#include <algorithm>

namespace quillet::ItemChart {

std::optional<ProgramBid> lastProgramBid(const QString& journalPath, const QString& item)
{
    QFile file(journalPath);
    if (item.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QList<BidRecord> records;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (const std::optional<BidRecord> record = BidJournal::readLine(line); record && record->item == item)
            records.append(*record);
    }
    if (records.isEmpty())
        return std::nullopt;

    // The lines of the last run; a line without a run name stands alone.
    const QString run = records.last().run;
    ProgramBid bid { {}, records.last().amount };
    for (const BidRecord& r : records) {
        if (run.isEmpty() ? &r != &records.last() : r.run != run)
            continue;
        // The sending line is written as the confirmation leaves; a run's last
        // line carries the same moment when the confirmation left.
        const bool left = r.kind == RecordKind::Sending || r.confirmationLeft;
        if (left && r.siteTime.isValid() && !bid.sentAt.isValid())
            bid.sentAt = r.siteTime;
    }
    return bid;
}

PriceChart chartOf(const QList<HistoryBid>& bids, std::optional<qint64> maximumCents,
    const std::optional<ProgramBid>& programBid, const QString& ownBidder, std::optional<qint64> endMs)
{
    PriceChart chart;
    chart.maximumCents = maximumCents;
    for (const HistoryBid& bid : bids) {
        if (bid.retracted || !bid.amountCents || !bid.time.isValid())
            continue;
        chart.steps.append({ DateText::wallClockMs(bid.time), *bid.amountCents, bid.bidder });
    }
    std::stable_sort(
        chart.steps.begin(), chart.steps.end(), [](const PriceStep& a, const PriceStep& b) { return a.atMs < b.atMs; });

    if (programBid && programBid->sentAt.isValid()) {
        const qint64 sent = DateText::wallClockMs(programBid->sentAt);
        chart.snipeAtMs = sent;
        if (!ownBidder.isEmpty()) {
            // Clocks differ by a little; the site may stamp the bid a moment
            // before the program's own reading of the site clock.
            constexpr qint64 kClockSlackMs = 5'000;
            for (const PriceStep& step : chart.steps)
                if (step.bidder.compare(ownBidder, Qt::CaseInsensitive) == 0 && step.atMs >= sent - kClockSlackMs) {
                    chart.arrivalAtMs = step.atMs;
                    break;
                }
        }
    }
    chart.endAtMs = endMs;
    return chart;
}

} // namespace quillet::ItemChart
