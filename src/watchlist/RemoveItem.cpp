#include "watchlist/RemoveItem.h"

#include "watchlist/ListSaver.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

bool removeSelected(WatchListModel& model, ListSaver& saver, int row1)
{
    if (row1 < 1 || row1 > model.rowCount())
        return false;
    model.removeRowAt(row1);
    saver.save();
    model.repaintFromFirst();
    return true;
}

QString removalQuestion(const WatchListModel& model, int row1)
{
    if (row1 < 1 || row1 > model.rowCount())
        return {};
    const QString item = model.cell(row1, Column::Item);
    const QString mode = model.cell(row1, Column::MyMaxBid);
    if (mode.startsWith(QLatin1String(BidPrefix::kSnipe)))
        return QStringLiteral("A snipe of %1 is armed on item %2. Remove the item and cancel the snipe?")
            .arg(bidAmount(mode), item);
    if (mode.startsWith(QLatin1String(BidPrefix::kBid)))
        return QStringLiteral("A bid of %1 on item %2 is under way. Remove the item and stop the bid?")
            .arg(bidAmount(mode), item);
    return {};
}

} // namespace quillet
