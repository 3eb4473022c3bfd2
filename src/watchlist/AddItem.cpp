#include "watchlist/AddItem.h"

#include "watchlist/ItemStoreMirror.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

bool addItem(WatchListModel& model, ItemStoreMirror& store, const QString& itemNumber, const QString& itemTitle,
    const QString& itemPrice)
{
    if (isBlankItemNumber(itemNumber) || model.findRowOfItem(itemNumber) != 0)
        return false;
    model.setKeepSorted(false);
    model.appendRow(WatchRow::added(itemNumber, itemTitle, itemPrice));
    model.setKeepSorted(true);
    store.save(model);
    return true;
}

} // namespace quillet
