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

QString addNumberText(const QString& typed)
{
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && typed.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && typed.at(end - 1) == QLatin1Char(' '))
        --end;
    return typed.mid(begin, end - begin);
}

} // namespace quillet
