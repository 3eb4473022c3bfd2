#include "watchlist/RemoveItem.h"

#include "watchlist/ItemStoreMirror.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

bool removeSelected(WatchListModel& model, ItemStoreMirror& store, int row1)
{
    if (row1 < 1 || row1 > model.rowCount())
        return false;
    model.removeRowAt(row1);
    store.save(model);
    model.repaintFromFirst();
    return true;
}

} // namespace quillet
