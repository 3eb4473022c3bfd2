#pragma once
// Loading the watch list from the item store and writing it back.
#include <QLocale>
#include <QString>

namespace quillet {

class SettingsStore;
class WatchListModel;

namespace ItemListStore {

// Empties the list and fills it from the store's Items subkeys, in the store's
// order. Cell dates are read in the given locale to build DateOrder.
void loadWatchList(WatchListModel& model, SettingsStore& store, const QLocale& locale = QLocale());

// Replaces the whole Items subtree with the rows, in one transaction: the store
// ends up with the old list or the new one, never part of either.
// False when the store refused the change (the old list is then kept).
bool saveWatchList(const WatchListModel& model, SettingsStore& store);

// Key names for item numbers. Store key names are paths (a backslash nests) and
// compare without letter case, so an item number is written to its key name with
// every byte other than a lower-case letter, a digit, '-', '.', '_' or '~'
// percent-encoded (UTF-8); an empty number becomes "%". A plain number keeps its
// own text as the key name. A name that would pass the 255-character limit of
// key names becomes "%%" and a SHA-256 in hex; such an item is read back from
// its "Item" value, which always holds the exact text.
QString keyName(const QString& itemNumber);
QString itemNumber(const QString& keyName);

} // namespace ItemListStore
} // namespace quillet
