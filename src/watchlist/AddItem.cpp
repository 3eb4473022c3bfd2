#include "watchlist/AddItem.h"

#include "watchlist/ItemListStore.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

bool agregaitem(WatchListModel& model, SettingsStore& store, const QString& itemnumero, const QString& itemnombre,
    const QString& itemprecio)
{
    if (model.findrow(itemnumero) != 0)
        return false;
    model.setKeepSorted(false);
    model.appendRow(WatchRow::added(itemnumero, itemnombre, itemprecio));
    model.setKeepSorted(true);
    ItemListStore::saveitems(model, store);
    return true;
}

} // namespace quillet
