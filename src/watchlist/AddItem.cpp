#include "watchlist/AddItem.h"

#include "watchlist/ItemListStore.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

bool addItem(WatchListModel& model, SettingsStore& store, const QString& itemNumber, const QString& itemTitle,
    const QString& itemPrice)
{
    if (isBlankItemNumber(itemNumber) || model.findRowOfItem(itemNumber) != 0)
        return false;
    model.setKeepSorted(false);
    model.appendRow(WatchRow::added(itemNumber, itemTitle, itemPrice));
    model.setKeepSorted(true);
    ItemListStore::saveWatchList(model, store);
    return true;
}

} // namespace quillet
