#pragma once
// The key names the watch list's items are stored under.
#include <QString>

namespace quillet {

namespace ItemListStore {

// Key names for item numbers. Store key names are paths (a backslash nests) and
// compare without letter case, so an item number is written to its key name with
// every byte other than a lower-case letter, a digit, '-', '.', '_' or '~'
// percent-encoded (UTF-8); an empty number becomes "%". A plain number keeps its
// own text as the key name. A name that would pass the 255-character limit of
// key names becomes "%%" and a SHA-256 in hex; such an item is read back from
// its "Item" value, which always holds the exact text.
QString keyName(const QString& itemNumber);
QString itemNumber(const QString& keyName);
// A key name that gives no number back (the hashed form): the item is read
// from its "Item" value.
bool isHashedKeyName(const QString& keyName);

} // namespace ItemListStore
} // namespace quillet
