#include "bidding/InterruptedRuns.h"

namespace quillet {

int rearmInterruptedRuns(WatchListModel& model)
{
    const QLatin1String bid(BidPrefix::kBid);
    int rearmed = 0;
    for (int row = 1; row <= model.rowCount(); ++row) {
        const QString mode = model.cell(row, Column::MyMaxBid);
        if (!mode.startsWith(bid))
            continue;
        model.setCell(row, Column::MyMaxBid, QLatin1String(BidPrefix::kSnipe) + mode.mid(bid.size()));
        ++rearmed;
    }
    return rearmed;
}

} // namespace quillet
