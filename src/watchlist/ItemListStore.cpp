#include "watchlist/ItemListStore.h"

#include "common/DateText.h"
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "watchlist/WatchListModel.h"

#include <QCryptographicHash>

namespace quillet::ItemListStore {

namespace {

const QString kEmptyItemKey = QStringLiteral("%");
// Prefix of the name of an item whose encoded name is too long for a key name;
// such an item is read back from its "Item" value.
const QString kHashedPrefix = QStringLiteral("%%");
constexpr qsizetype kMaxKeyName = 255;

bool keptAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Removes a key with everything below it; the store only deletes leaf keys.
void deleteTree(SettingsStore& store, const QString& path)
{
    for (const QString& sub : store.subkeys(path))
        deleteTree(store, path + QLatin1Char('\\') + sub);
    store.deleteKey(path);
}

} // namespace

QString keyName(const QString& itemNumber)
{
    if (itemNumber.isEmpty())
        return kEmptyItemKey;
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString name;
    const QByteArray bytes = itemNumber.toUtf8();
    name.reserve(bytes.size());
    for (const char c : bytes) {
        if (keptAsIs(c)) {
            name.append(QLatin1Char(c));
        } else {
            const auto byte = static_cast<unsigned char>(c);
            name.append(QLatin1Char('%'));
            name.append(QLatin1Char(kHex[byte >> 4]));
            name.append(QLatin1Char(kHex[byte & 0x0F]));
        }
    }
    if (name.size() > kMaxKeyName)
        return kHashedPrefix + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return name;
}

QString itemNumber(const QString& keyName)
{
    if (keyName == kEmptyItemKey)
        return {};
    // A name written by hand may hold anything; only well-formed escapes are undone.
    const QByteArray bytes = keyName.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '%' && i + 2 < bytes.size() && hexValue(bytes.at(i + 1)) >= 0
            && hexValue(bytes.at(i + 2)) >= 0) {
            out.append(static_cast<char>(hexValue(bytes.at(i + 1)) * 16 + hexValue(bytes.at(i + 2))));
            i += 2;
        } else {
            out.append(bytes.at(i));
        }
    }
    return QString::fromUtf8(out);
}

void loadWatchList(WatchListModel& model, SettingsStore& store, const QLocale& locale)
{
    model.clear();
    // One read transaction: a consistent view, and far fewer round trips.
    SettingsStore::Transaction snapshot(store);
    const QStringList names = store.subkeys(Keys::kItems);
    if (lastIndex(names) == -1)
        return;
    QList<WatchRow> rows;
    rows.reserve(names.size());
    for (const QString& name : names) {
        const QString key = Keys::item(name);
        WatchRow row;
        row[Column::Item]
            = name.startsWith(kHashedPrefix) ? store.readText(key, QStringLiteral("Item")) : itemNumber(name);
        row[Column::Title] = store.readText(key, QStringLiteral("Title"));
        row[Column::Bids] = store.readText(key, QStringLiteral("Bids"));
        row[Column::Price] = store.readText(key, QStringLiteral("Price"));
        row[Column::MyMaxBid] = store.readText(key, QStringLiteral("Mybid"));
        row[Column::EndTime] = store.readText(key, QStringLiteral("Endtime"));
        row.markUnread();
        if (const auto end = DateText::fromCellText(row[Column::EndTime], locale))
            row[Column::DateOrder] = DateText::toDateOrder(*end);
        rows.append(std::move(row));
    }
    model.setRows(std::move(rows));
}

bool saveWatchList(const WatchListModel& model, SettingsStore& store)
{
    SettingsStore::Transaction transaction(store);
    deleteTree(store, Keys::kItems);
    // Something below Items that would not go: keep the old list as it is.
    if (!store.subkeys(Keys::kItems).isEmpty())
        return false;
    for (const WatchRow& row : model.rows()) {
        const QString key = Keys::item(keyName(row.item()));
        store.writeText(key, QStringLiteral("Item"), row.item());
        store.writeText(key, QStringLiteral("Title"), row[Column::Title]);
        store.writeText(key, QStringLiteral("Bids"), row[Column::Bids]);
        store.writeText(key, QStringLiteral("Price"), row[Column::Price]);
        store.writeText(key, QStringLiteral("Mybid"), row[Column::MyMaxBid]);
        store.writeText(key, QStringLiteral("Endtime"), row[Column::EndTime]);
    }
    return transaction.commit();
}

} // namespace quillet::ItemListStore
