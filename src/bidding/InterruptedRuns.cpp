#include "bidding/InterruptedRuns.h"

namespace quillet {

int rearmInterruptedRuns(WatchListModel& model, const QSet<QString>& sentItems)
{
    const QLatin1String bid(BidPrefix::kBid);
    const QLatin1String snipe(BidPrefix::kSnipe);
    int rearmed = 0;
    for (int row = 1; row <= model.rowCount(); ++row) {
        const QString mode = model.cell(row, Column::MyMaxBid);
        const bool underWay = mode.startsWith(bid);
        if (sentItems.contains(model.cell(row, Column::Item)) && (underWay || mode.startsWith(snipe))) {
            model.setCell(row, Column::MyMaxBid, QLatin1String(BidPrefix::kEnded) + mode.mid(bid.size()));
            continue;
        }
        if (!underWay)
            continue;
        model.setCell(row, Column::MyMaxBid, snipe + mode.mid(bid.size()));
        ++rearmed;
    }
    return rearmed;
}

QSet<QString> itemsMaybeSent(const QList<BidRecord>& unsettled)
{
    QSet<QString> items;
    for (const BidRecord& r : unsettled) {
        if (r.kind == RecordKind::Sending)
            items.insert(r.item);
    }
    return items;
}

} // namespace quillet
