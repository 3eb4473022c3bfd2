#pragma once
// The item store as this program last read or wrote it. Saving compares the
// list with it and writes only the rows that differ, in one transaction, so an
// add, a removal or the exit costs what changed, not the whole list. The layout
// stays the one load() reads. When another connection has changed the
// file since (quillet-tool, another store object), it is read again first.
#include <QHash>
#include <QLocale>
#include <QString>
#include <array>

namespace quillet {

class SettingsStore;
class WatchListModel;
struct WatchRow;

class ItemStoreMirror final {
public:
    explicit ItemStoreMirror(SettingsStore& store);

    SettingsStore& store() { return m_store; }

    // Empties the list and fills it from the store's Items subkeys, in the
    // store's order. Cell dates are read in the given locale to build DateOrder.
    void load(WatchListModel& model, const QLocale& locale = QLocale());

    // Makes the store hold exactly the list's rows: keys of rows that are gone
    // are deleted, rows that differ from what is stored are written. All of it
    // lands or none: false when the store refused a change (the old list is
    // then kept), with the store's reason in words in `reason`.
    bool save(const WatchListModel& model, QString* reason = nullptr);

    // Item, Title, Bids, Price, Mybid, Endtime and Group, as stored (a
    // missing Group as empty).
    using StoredValues = std::array<QString, 7>;
    static const std::array<QString, 7>& valueNames();
    static StoredValues storedValuesOf(const WatchRow& row);
    // The row a load makes of stored values: unread, its end date read in `locale`.
    static WatchRow rowFromStored(const StoredValues& values, const QLocale& locale = QLocale());

private:
    struct StoredItem {
        QString keyName; // as the store spells it
        StoredValues values;
        // Exactly the six text values and perhaps a Group, under this very
        // name, nothing more: writing what differs makes the key what a whole
        // write would.
        bool exact = false;
    };

    // Reads the image of the store; with rows, also the list it holds.
    void readStore(QList<WatchRow>* rows = nullptr, const QLocale& locale = QLocale());
    // Files what readStore read under its key names.
    void indexRead();
    bool deleteTree(const QString& path);

    SettingsStore& m_store;
    QHash<QString, StoredItem> m_items; // by key name, ASCII letters folded
    // Read and not yet in m_items: the first save files them, not the start.
    QList<StoredItem> m_read;
    bool m_itemsKeyClean = true; // Items itself holds no values
    bool m_known = false;
    qint64 m_mark = -1; // the store's changesFromElsewhere when last read or written
};

} // namespace quillet
