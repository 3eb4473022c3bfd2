/*
 * Removes a row by its 1-based position and saves at once, and builds the confirmation text shown
 * for rows with a snipe armed or a bid under way.
 */
#include "watchlist/RemoveItem.h"

#include "watchlist/ListSaver.h"
#include "watchlist/WatchListModel.h"

#include <QCoreApplication>

namespace quillet {

bool removeSelected(WatchListModel& model, ListSaver& saver, int row1)
{
    if (row1 < 1 || row1 > model.rowCount())
        return false;
    model.removeRowAt(row1);
    // The result is not checked: a failed save keeps the change, and ListSaver retries and reports
    // it.
    saver.save();
    model.repaintFromFirst();
    return true;
}

QString removalQuestion(const WatchListModel& model, int row1)
{
    if (row1 < 1 || row1 > model.rowCount())
        return {};
    const WatchRow& row = model.row(row1);
    // Only a cell with the whole prefix ("S: ", not "S") asks.
    const MaxBid& bid = row.maxBid();
    // "S: 12.50" asks; "S12.50" or a watch or ended cell does not.
    if (bid.prefixed() && bid.mode() == BidMode::Snipe)
        return QCoreApplication::translate(
            "RemoveItem", "A snipe of %1 is armed on item %2. Remove the item and cancel the snipe?")
            .arg(bid.amount(), row.item());
    if (bid.prefixed() && bid.mode() == BidMode::Bid)
        return QCoreApplication::translate(
            "RemoveItem", "A bid of %1 on item %2 is under way. Remove the item and stop the bid?")
            .arg(bid.amount(), row.item());
    return {};
}

} // namespace quillet
