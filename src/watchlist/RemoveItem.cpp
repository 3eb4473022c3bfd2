#include "watchlist/RemoveItem.h"

#include "watchlist/ItemListStore.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

bool removeSelected(WatchListModel& model, SettingsStore& store, int row1)
{
    if (row1 < 1 || row1 > model.rowCount())
        return false;
    model.removeRowAt(row1);
    ItemListStore::saveWatchList(model, store);
    model.repaintFromFirst();
    return true;
}

} // namespace quillet
