#include "watchlist/ItemStoreMirror.h"

#include "common/DateText.h"
#include "common/LowerCase.h"
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "watchlist/ItemListStore.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

namespace {

// The six values every item has, then "Group", which only a row with a group
// has: an older store without it reads as rows without groups.
constexpr size_t kRequiredValues = 6;
constexpr std::array<Column, 7> kStoredColumns
    = { Column::Item, Column::Title, Column::Bids, Column::Price, Column::MyMaxBid, Column::EndTime, Column::Group };
const std::array<QString, 7> kValueNames = { QStringLiteral("Item"), QStringLiteral("Title"), QStringLiteral("Bids"),
    QStringLiteral("Price"), QStringLiteral("Mybid"), QStringLiteral("Endtime"), QStringLiteral("Group") };

bool isText(const SettingsStore::Value& value)
{
    return value.kind == SettingsStore::ValueKind::Text || value.kind == SettingsStore::ValueKind::ExpandText;
}

QString cutAtNul(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace

ItemStoreMirror::ItemStoreMirror(SettingsStore& store)
    : m_store(store)
{
}

void ItemStoreMirror::readStore(QList<WatchRow>* rows, const QLocale& locale)
{
    m_items.clear();
    m_read.clear();
    m_itemsKeyClean = m_store.valuesOf(Keys::kItems).isEmpty();
    const qsizetype count = m_store.subkeyCount(Keys::kItems);
    m_read.reserve(count);
    if (rows)
        rows->reserve(count);
    m_store.visitSubkeysWithValues(Keys::kItems, [&](const SettingsStore::Subkey& key) {
        StoredItem item { key.name, {}, !key.hasSubkeys };
        std::array<bool, kValueNames.size()> found {};
        for (const SettingsStore::Value& value : key.values) {
            const auto named = std::find_if(kValueNames.begin(), kValueNames.end(),
                [&](const QString& name) { return name.compare(value.name, Qt::CaseInsensitive) == 0; });
            const auto i = static_cast<size_t>(named - kValueNames.begin());
            const bool exactValue
                = named != kValueNames.end() && value.kind == SettingsStore::ValueKind::Text && value.name == *named;
            item.exact = item.exact && exactValue;
            if (named != kValueNames.end() && isText(value)) {
                item.values[i] = value.text;
                found[i] = true;
            }
        }
        item.exact
            = item.exact && std::all_of(found.begin(), found.begin() + kRequiredValues, [](bool f) { return f; });

        if (rows) {
            WatchRow row = rowFromStored(item.values, locale);
            // A hashed name gives no number back: the "Item" value holds it.
            if (!ItemListStore::isHashedKeyName(key.name))
                row[Column::Item] = ItemListStore::itemNumber(key.name);
            rows->append(std::move(row));
        }
        m_read.append(std::move(item));
    });
    m_mark = m_store.changesFromElsewhere();
    m_known = true;
}

const std::array<QString, 7>& ItemStoreMirror::valueNames()
{
    return kValueNames;
}

ItemStoreMirror::StoredValues ItemStoreMirror::storedValuesOf(const WatchRow& row)
{
    StoredValues values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = row[kStoredColumns[i]];
    return values;
}

WatchRow ItemStoreMirror::rowFromStored(const StoredValues& values, const QLocale& locale)
{
    WatchRow row;
    for (size_t i = 0; i < kStoredColumns.size(); ++i)
        row[kStoredColumns[i]] = cutAtNul(values[i]);
    row.markUnread();
    if (const auto end = DateText::wallClockMsFromCellText(row.textCell(Column::EndTime), locale))
        row.setEndOrder(*end);
    return row;
}

void ItemStoreMirror::indexRead()
{
    if (m_read.isEmpty())
        return;
    m_items.reserve(m_items.size() + m_read.size());
    for (StoredItem& item : m_read) {
        const QString key = asciiLower(item.keyName);
        m_items.insert(key, std::move(item));
    }
    m_read = {};
}

void ItemStoreMirror::load(WatchListModel& model, const QLocale& locale)
{
    model.clear();
    // One read transaction: a consistent view.
    SettingsStore::Transaction snapshot(m_store);
    QList<WatchRow> rows;
    readStore(&rows, locale);
    model.setRows(std::move(rows));
}

// Removes a key with everything below it (the store only deletes leaf keys).
bool ItemStoreMirror::deleteTree(const QString& path)
{
    for (const QString& sub : m_store.subkeys(path))
        deleteTree(path + QLatin1Char('\\') + sub);
    m_store.deleteKey(path);
    return !m_store.keyExists(path);
}

bool ItemStoreMirror::save(const WatchListModel& model, QString* reason)
{
    SettingsStore::Transaction transaction(m_store);
    if (!m_known || m_store.changesFromElsewhere() != m_mark)
        readStore();
    indexRead();
    bool ok = true;
    if (!m_itemsKeyClean) {
        // Something of its own on the Items key: it goes, and every row is written anew.
        ok = deleteTree(Keys::kItems);
        m_items.clear();
        m_itemsKeyClean = true;
    }

    // The key each row is stored under; of rows sharing one, the last is kept.
    QHash<QString, int> wanted;
    wanted.reserve(model.rowCount());
    QList<QString> names(model.rowCount());
    for (int r = 0; r < model.rowCount() && ok; ++r) {
        names[r] = ItemListStore::keyName(model.rows().at(r).item());
        wanted.insert(asciiLower(names[r]), r);
    }
    for (auto it = m_items.begin(); it != m_items.end() && ok;) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        ok = deleteTree(Keys::item(it->keyName));
        it = m_items.erase(it);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend() && ok; ++it) {
        const WatchRow& row = model.rows().at(it.value());
        const QString& name = names.at(it.value());
        StoredItem& stored = m_items[it.key()];
        const StoredValues values = storedValuesOf(row);
        // On a key written whole, no group means no "Group" value; a group
        // taken away from a stored one leaves it empty.
        const auto wholeWrites = [&values] {
            QList<std::pair<QString, QString>> all;
            for (size_t i = 0; i < values.size(); ++i) {
                if (i < kRequiredValues || !values[i].isEmpty())
                    all.append({ kValueNames[i], values[i] });
            }
            return all;
        };
        QList<std::pair<QString, QString>> writes;
        if (!stored.exact) {
            writes = wholeWrites();
        } else {
            for (size_t i = 0; i < values.size(); ++i) {
                if (stored.values[i] != values[i])
                    writes.append({ kValueNames[i], values[i] });
            }
        }
        if (writes.isEmpty() && stored.keyName == name)
            continue;
        // A key that holds more than its values, or under another spelling, is made anew.
        if (!stored.keyName.isEmpty() && (!stored.exact || stored.keyName != name)) {
            ok = deleteTree(Keys::item(stored.keyName));
            writes = wholeWrites();
        }
        ok = ok && m_store.writeTexts(Keys::item(name), writes);
        stored = { name, values, true };
    }
    ok = ok && transaction.commit();
    if (!ok) {
        // Rolled back: what the store holds is no longer known.
        m_known = false;
        if (reason) {
            *reason = m_store.lastWriteFailure();
            if (reason->isEmpty())
                *reason = QStringLiteral("the settings file refused the change");
        }
        return false;
    }
    m_mark = m_store.changesFromElsewhere();
    return true;
}

} // namespace quillet
