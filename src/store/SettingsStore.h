#pragma once
// The per-user hierarchical settings store: a tree of keys with case-insensitive
// names holding text and 32-bit number values, kept in one SQLite file.
// No operation throws or shows anything: a failed read gives the caller's
// default, a failed write or delete does nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace quillet {

class SettingsStore final {
public:
    // Opens (creating when needed) the store at path, mode 0600. A file that is
    // not a readable database is moved aside and a fresh store is started.
    // A file that cannot be written (its mode, its folder's, a read-only file
    // system) is opened for reading only: everything in it is read, no write
    // reaches it. Never fails: when even that is impossible the store works in
    // memory. A store made by this opening starts with the favourable
    // settings of the embedded browser.
    explicit SettingsStore(const QString& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString path() const;
    // False when writes cannot reach the file in this run.
    bool canSaveChanges() const;
    // Why, in words for the user ("Permission denied"); empty when they can.
    QString cannotSaveReason() const;
    // Why the first write or commit that failed in the last outermost
    // Transaction did not land, in words ("database is locked", "No space left
    // on device"); empty when nothing failed.
    QString lastWriteFailure() const;
    // Where an unreadable file was moved aside at opening; empty otherwise.
    QString keptCopyPath() const;
    // This opening made the store: the user's first start (or a fresh start
    // after an unreadable file was moved aside).
    bool created() const;

    QString readText(const QString& key, const QString& name, const QString& defaultValue = {}) const;
    void writeText(const QString& key, const QString& name, const QString& value);
    quint32 readNumber(const QString& key, const QString& name, quint32 defaultValue = 0) const;
    void writeNumber(const QString& key, const QString& name, quint32 value);
    // Deletes a key without subkeys; a key with subkeys, or a missing one, stays.
    void deleteKey(const QString& key);
    // Subkey names in the store's order (case-insensitive name order).
    QStringList subkeys(const QString& key) const;
    qsizetype subkeyCount(const QString& key) const;

    // Beyond reading and writing values: what backup, import and diagnostics need.
    enum class ValueKind { Text = 1, ExpandText = 2, Number = 4 };
    struct Value {
        QString name;
        ValueKind kind = ValueKind::Text;
        QString text; // in full, NULs included
        quint32 number = 0;
    };
    bool keyExists(const QString& key) const;
    // Creates the key and any missing parents.
    void createKey(const QString& key);
    // Stores text with environment references, read back unexpanded.
    void writeExpandableText(const QString& key, const QString& name, const QString& value);
    // The values of a key in case-insensitive name order.
    QList<Value> valuesOf(const QString& key) const;

    // A whole level of the tree in one read: each subkey of key (in the
    // store's order) with its values, and whether it has subkeys of its own,
    // handed to visit one at a time. Nothing holds the whole level at once,
    // and values of one spelling share one name string: a long list costs
    // its texts and no more. The subkey lives only during the call.
    struct Subkey {
        QString name;
        QList<Value> values; // as valuesOf gives them
        bool hasSubkeys = false;
    };
    void visitSubkeysWithValues(const QString& key, const std::function<void(const Subkey&)>& visit) const;
    // Several text values of one key, written together or not at all; the
    // key is created when missing. False when they could not be written.
    bool writeTexts(const QString& key, const QList<std::pair<QString, QString>>& values);
    // Moves whenever another connection to the file (another process,
    // quillet-tool, a second store object) commits a change; this store's own
    // changes leave it where it is. -1 when it cannot be told.
    qint64 changesFromElsewhere() const;

    // Groups several operations into one transaction: either all of them
    // reach the file or none. Nests. Destroyed without commit(), it rolls back.
    class Transaction final {
    public:
        explicit Transaction(SettingsStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool commit();

    private:
        SettingsStore& m_store;
        QString m_name;
        bool m_done = false;
    };

private:
    void writeFreshDefaults();

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Index of the last element of a 0-based list: its length minus one, -1 when empty.
inline int lastIndex(const QStringList& list)
{
    return static_cast<int>(list.size()) - 1;
}

} // namespace quillet
