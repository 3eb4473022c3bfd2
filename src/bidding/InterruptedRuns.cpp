/*
 * Start-up repair after an interrupted program: itemsMaybeSent picks the items whose unsettled
 * runs reached a sending line, and rearmInterruptedRuns ends those rows and turns other bid-mode
 * rows back into armed snipes.
 */
#include "bidding/InterruptedRuns.h"

namespace quillet {

int rearmInterruptedRuns(WatchListModel& model, const QSet<QString>& sentItems)
{
    int rearmed = 0;
    for (int row = 1; row <= model.rowCount(); ++row) {
        const MaxBid bid = model.row(row).maxBid();
        // Only whole prefixes count: "B: ", "S: ".
        const bool underWay = bid.prefixed() && bid.mode() == BidMode::Bid;
        const bool armed = bid.prefixed() && bid.mode() == BidMode::Snipe;
        // The sent check comes first, so a maybe-sent item ends even when it is armed, and it is
        // not counted as rearmed.
        if (sentItems.contains(model.row(row).item()) && (underWay || armed)) {
            model.setMaxBid(row, bid.withMode(BidMode::Ended));
            continue;
        }
        if (!underWay)
            continue;
        model.setMaxBid(row, bid.withMode(BidMode::Snipe));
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
