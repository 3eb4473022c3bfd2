#include "store/SettingsStore.h"

#include "common/LowerCase.h"
#include "store/BrowserSettingValues.h"
#include "store/KeyLayout.h"
#include "store/PrivateFiles.h"
#include "store/SqliteDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace quillet {
namespace {

// Key names are limited as in the registry the layout comes from.
constexpr qsizetype kMaxKeyName = 255;
constexpr qint64 kRootId = 0;
constexpr int kBusyTimeoutMs = 2000;

// Key 0 is the root, with a NULL parent and an empty name. UNIQUE(parent, name) under NOCASE makes
// "Pref" and "pref" one key. Deleting a key cascades to its values once foreign_keys is on
// (initialise).
constexpr const char* kSchema = R"sql(
BEGIN;
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES keys(id),
  name TEXT NOT NULL COLLATE NOCASE,
  UNIQUE(parent, name));
INSERT OR IGNORE INTO keys(id, parent, name) VALUES(0, NULL, '');
CREATE TABLE IF NOT EXISTS vals(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  kind INTEGER NOT NULL,
  data,
  PRIMARY KEY(key, name)) WITHOUT ROWID;
PRAGMA user_version = 1;
COMMIT;
)sql";

constexpr const char* kFindChild = "SELECT id FROM keys WHERE parent = ?1 AND name = ?2";
// RETURNING hands back the new id in the same step, which walkKey reads as a row.
constexpr const char* kInsertChild = "INSERT INTO keys(parent, name) VALUES(?1, ?2) RETURNING id";
constexpr const char* kChildren = "SELECT name FROM keys WHERE parent = ?1 ORDER BY name";
constexpr const char* kChildCount = "SELECT count(*) FROM keys WHERE parent = ?1";
constexpr const char* kHasChild = "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1";
constexpr const char* kDeleteKey = "DELETE FROM keys WHERE id = ?1";
constexpr const char* kReadValue = "SELECT kind, data FROM vals WHERE key = ?1 AND name = ?2";
constexpr const char* kAllValues = "SELECT name, kind, data FROM vals WHERE key = ?1 ORDER BY name";
// The LEFT JOIN yields one row per value, and one row with NULL value columns for a subkey without
// values. Ordering by key name keeps each subkey's rows together.
constexpr const char* kChildrenWithValues
    = "SELECT k.id, k.name, v.name, v.kind, v.data FROM keys k "
      "LEFT JOIN vals v ON v.key = k.id WHERE k.parent = ?1 ORDER BY k.name, v.name";
constexpr const char* kGrandchildParents
    = "SELECT DISTINCT parent FROM keys WHERE parent IN (SELECT id FROM keys WHERE parent = ?1)";
// An upsert: writing a name that exists replaces its kind and data in place.
constexpr const char* kWriteValue = "INSERT INTO vals(key, name, kind, data) VALUES(?1, ?2, ?3, ?4) "
                                    "ON CONFLICT(key, name) DO UPDATE SET kind = excluded.kind, data = excluded.data";

QStringList splitPath(const QString& key)
{
    // Leading, trailing and doubled separators carry no names.
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Stored texts may hold NULs, for example from an import; readers get only what comes before the
// first one, so "ab\0cd" gives "ab".
QString cutAtNul(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

// Runs fn, turning anything thrown into the fallback result.
template <typename Result, typename Fn> Result guarded(Result fallback, Fn&& fn) noexcept
{
    try {
        return fn();
    } catch (...) {
        return fallback;
    }
}

// valueAt remembers this many distinct value names; names beyond these are built fresh for each
// row.
constexpr qsizetype kSharedValueNames = 16;

// The value in the row at columns first (name), first + 1 (kind), first + 2
// (data); none for a kind this program does not know.
std::optional<SettingsStore::Value> valueAt(
    SqliteStatement& row, int first, QList<std::pair<QByteArray, QString>>* names = nullptr)
{
    SettingsStore::Value value;
    if (names) {
        // The name is compared as raw UTF-8 bytes, so a remembered name costs no decoding; the
        // match is exact, letter case included.
        const QByteArrayView spelled = row.utf8(first);
        const auto known
            = std::find_if(names->cbegin(), names->cend(), [&](const auto& name) { return name.first == spelled; });
        if (known != names->cend()) {
            value.name = known->second;
        } else {
            value.name = row.text(first);
            // A few names are shared; a key of odd names of its own costs no search through them all.
            if (names->size() < kSharedValueNames)
                names->append({ spelled.toByteArray(), value.name });
        }
    } else {
        value.name = row.text(first);
    }
    // The kind comes from the stored integer; a kind outside the three known ones gives no value.
    value.kind = static_cast<SettingsStore::ValueKind>(row.integer(first + 1));
    if (value.kind == SettingsStore::ValueKind::Number)
        value.number = static_cast<quint32>(row.integer(first + 2));
    else if (value.kind == SettingsStore::ValueKind::Text || value.kind == SettingsStore::ValueKind::ExpandText)
        value.text = row.text(first + 2);
    else
        return std::nullopt;
    return value;
}

template <typename Fn> void guarded(Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
    }
}

} // namespace

// Holds the connection, the reasons an opening fell short, the savepoint bookkeeping that Scope
// and Transaction share, and the key-id cache.
struct SettingsStore::Impl {
    QString path;
    SqliteDatabase db;
    // Why changes do not reach the file; empty while they do.
    QString cannotSaveReason;
    // Where an unreadable file was moved before a fresh store was started.
    QString keptCopy;
    // errno of the last failed file operation while opening.
    int openErrno = 0;
    // Numbers the txn savepoints, so that each Transaction releases or rolls back its own
    // savepoint by name.
    quint64 savepointCounter = 0;
    // While nonzero, dropStrayTransaction leaves an open transaction alone, and a new Transaction
    // does not clear the recorded failure.
    int openTransactions = 0;
    // Key ids by path, letter case folded as NOCASE does (ASCII only).
    QHash<QString, qint64> keyIds;
    // The data_version seen at the last check, or -1 before any check or after a failed read.
    qint64 dataVersion = -1;
    // The file had no tables before this opening: a new store.
    bool created = false;

    void start(const QString& requestedPath);
    int openAt(const QString& file);
    int openReadOnlyAt(const QString& file);
    int initialise();
    int checkReadable();
    QString openFailure(int rc) const;
    bool moveAside(const QString& file, QString& movedTo);

    bool execCached(const char* sql)
    {
        StatementUse stmt(db.statement(sql));
        return stmt && stmt->run();
    }
    // After a failed commit SQLite may keep the transaction open; outside any
    // caller's transaction that would hold every later write hostage.
    void dropStrayTransaction()
    {
        if (openTransactions == 0 && db.inTransaction())
            db.exec("ROLLBACK");
    }
    // Another connection (quillet-tool, a second copy) may have changed keys.
    void forgetKeysChangedElsewhere()
    {
        StatementUse stmt(db.statement("PRAGMA data_version"));
        const qint64 version = stmt && stmt->step() == SQLITE_ROW ? stmt->integer(0) : -1;
        // A version that could not be read (-1) also clears the cache.
        if (version != dataVersion || version < 0)
            keyIds.clear();
        dataVersion = version;
    }

    std::optional<qint64> findKey(const QStringList& parts);
    std::optional<qint64> ensureKey(const QStringList& parts);
    std::optional<qint64> walkKey(const QStringList& parts, bool create);
    bool writeValue(const QString& key, const QString& name, ValueKind kind, const QString* text, quint32 number);

    class Scope;
};

// One savepoint around a public operation: it reads one snapshot and its
// writes land together or not at all. Nests inside a caller's Transaction.
class SettingsStore::Impl::Scope final {
public:
    enum Mode { Write, Read };
    explicit Scope(Impl& d, Mode mode = Write)
        : m_d(d)
        , m_mode(mode)
    {
        // Every scope uses the name "op"; SQLite's ROLLBACK TO and RELEASE act on the innermost
        // savepoint of that name, so nested scopes pair up. Outside any transaction, the outermost
        // RELEASE commits.
        m_active = d.execCached("SAVEPOINT op");
        d.forgetKeysChangedElsewhere();
    }
    // Read scopes commit on leaving because they changed nothing; Write scopes roll back unless
    // commit was called.
    ~Scope()
    {
        if (m_active && m_mode == Read)
            commit();
        else if (m_active)
            rollback();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool active() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        // A failed RELEASE leaves the savepoint open, so it is rolled back and the operation
        // reports failure.
        if (!m_d.execCached("RELEASE op")) {
            rollback();
            return false;
        }
        m_active = false;
        return true;
    }

private:
    void rollback()
    {
        // ROLLBACK TO undoes the changes but keeps the savepoint; RELEASE then removes it.
        m_d.execCached("ROLLBACK TO op");
        m_d.execCached("RELEASE op");
        m_active = false;
        m_d.keyIds.clear(); // ids made in what was rolled back are gone
        m_d.dropStrayTransaction();
    }

    Impl& m_d;
    Mode m_mode;
    bool m_active = false;
};

void SettingsStore::Impl::start(const QString& requestedPath)
{
    path = requestedPath;
    int rc = openAt(path);
    // Only a file that SQLite cannot read as a database is moved aside; other errors leave the
    // file where it is.
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        db.close();
        QString movedTo;
        if (moveAside(path, movedTo)) {
            keptCopy = movedTo;
            std::fprintf(stderr, "quillet: the settings store %s was not a readable database; moved it to %s\n",
                qUtf8Printable(path), qUtf8Printable(movedTo));
            rc = openAt(path);
        } else {
            // Setting the reason here keeps openFailure from replacing it below; errno still holds
            // the failed rename's code.
            openErrno = errno;
            cannotSaveReason = QStringLiteral("it is not a readable settings file and could not be moved aside: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(openErrno)));
        }
    }
    if (rc == SQLITE_OK)
        return;
    if (cannotSaveReason.isEmpty())
        cannotSaveReason = openFailure(rc);
    db.close();
    // What cannot be written may still be read: the list and settings stay.
    if (rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT && QFileInfo(path).isFile() && openReadOnlyAt(path) == SQLITE_OK) {
        std::fprintf(stderr, "quillet: the settings store %s cannot be written (%s); it is read only in this run\n",
            qUtf8Printable(path), qUtf8Printable(cannotSaveReason));
        return;
    }
    std::fprintf(stderr, "quillet: cannot open the settings store %s (%s); settings will not be kept\n",
        qUtf8Printable(path), qUtf8Printable(cannotSaveReason));
    db.close();
    // The program still runs on defaults in memory, while cannotSaveReason stays set, so
    // canSaveChanges reports false.
    if (db.open(QStringLiteral(":memory:")) == SQLITE_OK)
        initialise();
}

QString SettingsStore::Impl::openFailure(int rc) const
{
    // An errno saved while making the folder or file in openAt explains more than SQLite's code
    // does.
    if (openErrno != 0)
        return QString::fromLocal8Bit(std::strerror(openErrno));
    // SQLite writes the file and makes its journal files beside it.
    for (const QString& needed : { path, QFileInfo(path).absolutePath() }) {
        // AT_EACCESS tests with the effective ids, which are the ones the process's own open would
        // use.
        if (::faccessat(AT_FDCWD, QFile::encodeName(needed).constData(), W_OK, AT_EACCESS) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (const int osError = db.systemErrno(); osError != 0)
        return QString::fromLocal8Bit(std::strerror(osError));
    // Last resort: SQLite's generic text for the result code.
    return QString::fromUtf8(sqlite3_errstr(rc));
}

int SettingsStore::Impl::openAt(const QString& file)
{
    openErrno = 0;
    if (file.isEmpty())
        return SQLITE_CANTOPEN;
    // Create the file ourselves so that it never exists with a wider mode;
    // SQLite gives its -wal and -shm files the mode of the database file.
    if (!PrivateFiles::ensureDir(QFileInfo(file).absolutePath()) || !PrivateFiles::ensureFile(file)) {
        openErrno = errno;
        return SQLITE_CANTOPEN;
    }
    // Journal files left from an earlier run with a wider mode are narrowed before SQLite opens
    // them.
    PrivateFiles::restrict(file + QStringLiteral("-wal"));
    PrivateFiles::restrict(file + QStringLiteral("-shm"));
    const int rc = db.open(file);
    return rc == SQLITE_OK ? initialise() : rc;
}

int SettingsStore::Impl::openReadOnlyAt(const QString& file)
{
    // A file in WAL mode needs its -shm file to be read; where that cannot
    // be made, the file is read as it stands.
    for (const bool immutable : { false, true }) {
        // The first pass opens the file normally and the second as immutable; a pass counts only
        // when the quick check also succeeds.
        if (db.openReadOnly(file, immutable) == SQLITE_OK) {
            db.setBusyTimeout(kBusyTimeoutMs);
            if (checkReadable() == SQLITE_OK)
                return SQLITE_OK;
        }
        db.close();
    }
    return SQLITE_CANTOPEN;
}

int SettingsStore::Impl::checkReadable()
{
    // quick_check(1) stops at the first problem and returns one row, which is "ok" when none was
    // found. A statement that cannot even be prepared is taken to mean the file is not a database.
    StatementUse check(db.statement("PRAGMA quick_check(1)"));
    if (!check)
        return SQLITE_NOTADB;
    const int rc = check->step();
    if (rc != SQLITE_ROW)
        return rc;
    return check->text(0) == QLatin1String("ok") ? SQLITE_OK : SQLITE_CORRUPT;
}

int SettingsStore::Impl::initialise()
{
    db.setBusyTimeout(kBusyTimeoutMs);
    // WAL mode lets other connections read while this one writes. Any failure here goes back to
    // start, which acts on NOTADB and CORRUPT.
    for (const char* pragma : { "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON",
             // Read through a mapping: the check at opening and the list's load
             // read the whole file, page by page.
             "PRAGMA mmap_size = 268435456" }) {
        const int rc = db.exec(pragma);
        if (rc != SQLITE_OK)
            return rc;
    }
    if (const int rc = checkReadable(); rc != SQLITE_OK)
        return rc;
    bool hadTables = false;
    {
        // The probe runs before the schema, because CREATE TABLE IF NOT EXISTS leaves the tables
        // there either way; a store made now gets created = true and fresh defaults.
        StatementUse probe(db.statement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'keys'"));
        hadTables = probe && probe->step() == SQLITE_ROW;
    }
    const int rc = db.exec(kSchema);
    created = rc == SQLITE_OK && !hadTables;
    if (rc != SQLITE_OK)
        db.exec("ROLLBACK");
    return rc;
}

bool SettingsStore::Impl::moveAside(const QString& file, QString& movedTo)
{
    // The stamp is local time to the second; a suffix counting from 2 keeps two moves within one
    // second apart, e.g. "-2" after the stamp.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    movedTo = file + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(movedTo); ++n)
        movedTo = file + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    // A plain rename within the folder: never a copy, and errno tells why not.
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(movedTo).constData()) != 0)
        return false;
    // Journal files belong to the old file, never to the fresh one.
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        // A journal that cannot move with the old file is deleted instead, so that it is not
        // opened with the fresh database.
        if (QFileInfo::exists(file + suffix) && !QFile::rename(file + suffix, movedTo + suffix))
            QFile::remove(file + suffix);
    }
    return true;
}

std::optional<qint64> SettingsStore::Impl::findKey(const QStringList& parts)
{
    return walkKey(parts, false);
}

std::optional<qint64> SettingsStore::Impl::ensureKey(const QStringList& parts)
{
    return walkKey(parts, true);
}

// Follows the path from the root, through the id cache where it can; with
// create, missing keys on the way are made.
std::optional<qint64> SettingsStore::Impl::walkKey(const QStringList& parts, bool create)
{
    // The cache is keyed by the folded path so far, e.g. "Software\Pref" is cached as
    // "\software\pref"; the database is asked only for levels whose folded prefix is not cached.
    qint64 id = kRootId;
    QString folded;
    for (const QString& part : parts) {
        folded += QLatin1Char('\\') + asciiLower(part);
        const auto cached = keyIds.constFind(folded);
        if (cached != keyIds.cend()) {
            id = *cached;
            continue;
        }
        {
            StatementUse find(db.statement(kFindChild));
            if (!find || !find->bind(1, id) || !find->bind(2, part))
                return std::nullopt;
            const int rc = find->step();
            if (rc == SQLITE_ROW) {
                id = find->integer(0);
                keyIds.insert(folded, id);
                continue;
            }
            // Without create, a missing key ends the walk; a database error ends it either way.
            if (rc != SQLITE_DONE || !create)
                return std::nullopt;
        }
        // The length limit applies only to keys being made, so existing longer names are still
        // found.
        if (part.size() > kMaxKeyName)
            return std::nullopt;
        StatementUse insert(db.statement(kInsertChild));
        if (!insert || !insert->bind(1, id) || !insert->bind(2, part) || insert->step() != SQLITE_ROW)
            return std::nullopt;
        id = insert->integer(0);
        keyIds.insert(folded, id);
    }
    return id;
}

bool SettingsStore::Impl::writeValue(
    const QString& key, const QString& name, ValueKind kind, const QString* text, quint32 number)
{
    // The key and the value are written in one scope, so a failed value write also removes any key
    // made for it.
    Impl::Scope scope(*this);
    if (!scope.active())
        return false;
    const auto id = ensureKey(splitPath(key));
    if (!id)
        return false;
    {
        StatementUse stmt(db.statement(kWriteValue));
        if (!stmt || !stmt->bind(1, *id) || !stmt->bind(2, name) || !stmt->bind(3, static_cast<qint64>(kind)))
            return false;
        // Texts and numbers share the untyped data column; the kind column tells readers which one
        // it holds.
        const bool bound = text ? stmt->bind(4, *text) : stmt->bind(4, static_cast<qint64>(number));
        if (!bound || !stmt->run())
            return false;
    }
    return scope.commit();
}

SettingsStore::SettingsStore(const QString& path)
    : d(std::make_unique<Impl>())
{
    // A throw during opening does not escape the constructor; the store is left in whatever state
    // start reached.
    guarded([&] { d->start(path); });
    // Defaults go only into a store whose tables were made in this opening, which includes the
    // in-memory fallback.
    if (d->created)
        writeFreshDefaults();
}

// The embedded browser's settings start favourable, so that the warning about
// them only appears once a value has been changed to an unfavourable one.
void SettingsStore::writeFreshDefaults()
{
    // The three values land together or not at all.
    Transaction transaction(*this);
    writeNumber(
        Keys::kInternetSettings, BrowserSettingNames::kWarnOnPostRedirect, FreshBrowserSettings::kWarnOnPostRedirect);
    writeNumber(
        Keys::kInternetSettings, BrowserSettingNames::kWarnOnZoneCrossing, FreshBrowserSettings::kWarnOnZoneCrossing);
    writeNumber(Keys::kInternetSettings, BrowserSettingNames::kSecureProtocols, FreshBrowserSettings::kSecureProtocols);
    transaction.commit();
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::created() const
{
    return d->created;
}

QString SettingsStore::path() const
{
    return d->path;
}

bool SettingsStore::canSaveChanges() const
{
    return d->cannotSaveReason.isEmpty();
}

QString SettingsStore::cannotSaveReason() const
{
    return d->cannotSaveReason;
}

QString SettingsStore::lastWriteFailure() const
{
    return d->db.lastFailure();
}

QString SettingsStore::keptCopyPath() const
{
    return d->keptCopy;
}

QString SettingsStore::readText(const QString& key, const QString& name, const QString& defaultValue) const
{
    return guarded(defaultValue, [&]() -> QString {
        // The lookup and the read share one snapshot, and the Read scope commits on every way out.
        Impl::Scope scope(*d, Impl::Scope::Read);
        const auto id = d->findKey(splitPath(key));
        if (!id)
            return defaultValue;
        StatementUse stmt(d->db.statement(kReadValue));
        if (!stmt || !stmt->bind(1, *id) || !stmt->bind(2, name) || stmt->step() != SQLITE_ROW)
            return defaultValue;
        const auto kind = static_cast<ValueKind>(stmt->integer(0));
        // A number stored under the name reads as missing here, so the default comes back.
        if ((kind != ValueKind::Text && kind != ValueKind::ExpandText) || stmt->isNull(1))
            return defaultValue;
        return cutAtNul(stmt->text(1));
    });
}

void SettingsStore::writeText(const QString& key, const QString& name, const QString& value)
{
    // Failures are swallowed, and the write functions give the caller no result.
    guarded([&] { d->writeValue(key, name, ValueKind::Text, &value, 0); });
}

void SettingsStore::writeExpandableText(const QString& key, const QString& name, const QString& value)
{
    guarded([&] { d->writeValue(key, name, ValueKind::ExpandText, &value, 0); });
}

quint32 SettingsStore::readNumber(const QString& key, const QString& name, quint32 defaultValue) const
{
    return guarded(defaultValue, [&]() -> quint32 {
        Impl::Scope scope(*d, Impl::Scope::Read);
        const auto id = d->findKey(splitPath(key));
        if (!id)
            return defaultValue;
        StatementUse stmt(d->db.statement(kReadValue));
        if (!stmt || !stmt->bind(1, *id) || !stmt->bind(2, name) || stmt->step() != SQLITE_ROW)
            return defaultValue;
        if (static_cast<ValueKind>(stmt->integer(0)) != ValueKind::Number || stmt->isNull(1))
            return defaultValue;
        // The integer is narrowed to 32 bits, the width that writeNumber stored.
        return static_cast<quint32>(stmt->integer(1));
    });
}

void SettingsStore::writeNumber(const QString& key, const QString& name, quint32 value)
{
    guarded([&] { d->writeValue(key, name, ValueKind::Number, nullptr, value); });
}

void SettingsStore::deleteKey(const QString& key)
{
    guarded([&] {
        Impl::Scope scope(*d);
        const auto id = d->findKey(splitPath(key));
        // The root is never deleted, and a key that is not found is left alone.
        if (!scope.active() || !id || *id == kRootId)
            return;
        {
            StatementUse children(d->db.statement(kHasChild));
            // SQLITE_DONE means no child row, so only a key without subkeys is deleted; its values
            // go with it through ON DELETE CASCADE.
            if (!children || !children->bind(1, *id) || children->step() != SQLITE_DONE)
                return; // has subkeys, or cannot tell
        }
        {
            StatementUse remove(d->db.statement(kDeleteKey));
            if (!remove || !remove->bind(1, *id) || !remove->run())
                return;
        }
        QString path;
        for (const QString& part : splitPath(key))
            path += QLatin1Char('\\') + asciiLower(part);
        // Only this key's cache entry is removed; it had no subkeys, so no longer cached path lies
        // under it.
        d->keyIds.remove(path);
        scope.commit();
    });
}

QStringList SettingsStore::subkeys(const QString& key) const
{
    return guarded(QStringList(), [&] {
        QStringList names;
        Impl::Scope scope(*d, Impl::Scope::Read);
        const auto id = d->findKey(splitPath(key));
        if (!id)
            return names;
        StatementUse stmt(d->db.statement(kChildren));
        if (!stmt || !stmt->bind(1, *id))
            return names;
        while (stmt->step() == SQLITE_ROW)
            names.append(cutAtNul(stmt->text(0)));
        return names;
    });
}

qsizetype SettingsStore::subkeyCount(const QString& key) const
{
    return guarded(qsizetype(0), [&]() -> qsizetype {
        Impl::Scope scope(*d, Impl::Scope::Read);
        const auto id = d->findKey(splitPath(key));
        if (!id)
            return 0;
        StatementUse stmt(d->db.statement(kChildCount));
        return stmt && stmt->bind(1, *id) && stmt->step() == SQLITE_ROW ? stmt->integer(0) : 0;
    });
}

bool SettingsStore::keyExists(const QString& key) const
{
    return guarded(false, [&] {
        Impl::Scope scope(*d, Impl::Scope::Read);
        // Only findKey is used, so asking never creates the key.
        return d->findKey(splitPath(key)).has_value();
    });
}

void SettingsStore::createKey(const QString& key)
{
    guarded([&] {
        Impl::Scope scope(*d);
        // The commit happens only when the whole path exists afterwards; otherwise the scope rolls
        // back any parents it made on the way.
        if (scope.active() && d->ensureKey(splitPath(key)))
            scope.commit();
    });
}

QList<SettingsStore::Value> SettingsStore::valuesOf(const QString& key) const
{
    return guarded(QList<Value>(), [&] {
        QList<Value> values;
        Impl::Scope scope(*d, Impl::Scope::Read);
        const auto id = d->findKey(splitPath(key));
        if (!id)
            return values;
        StatementUse stmt(d->db.statement(kAllValues));
        if (!stmt || !stmt->bind(1, *id))
            return values;
        while (stmt->step() == SQLITE_ROW) {
            // Values of unknown kinds are skipped.
            if (auto value = valueAt(*stmt, 0))
                values.append(std::move(*value));
        }
        return values;
    });
}

void SettingsStore::visitSubkeysWithValues(const QString& key, const std::function<void(const Subkey&)>& visit) const
{
    guarded([&] {
        Impl::Scope scope(*d, Impl::Scope::Read);
        const auto id = d->findKey(splitPath(key));
        if (!id)
            return;
        // Asked apart: as a column of the join it would be asked once per value.
        QSet<qint64> parents;
        {
            // Collects which children have children of their own, so that each subkey's hasSubkeys
            // becomes a set lookup.
            StatementUse stmt(d->db.statement(kGrandchildParents));
            if (!stmt || !stmt->bind(1, *id))
                return;
            while (stmt->step() == SQLITE_ROW)
                parents.insert(stmt->integer(0));
        }
        StatementUse stmt(d->db.statement(kChildrenWithValues));
        if (!stmt || !stmt->bind(1, *id))
            return;
        Subkey subkey;
        std::optional<qint64> subkeyId;
        // Every subkey's values go by the same few names: one string each.
        QList<std::pair<QByteArray, QString>> names;
        while (stmt->step() == SQLITE_ROW) {
            // A new key id starts a new subkey, and the previous one is handed to visit first; the
            // rows of one key are adjacent because names are unique under a parent and rows are
            // ordered by key name.
            if (const qint64 rowId = stmt->integer(0); rowId != subkeyId) {
                if (subkeyId)
                    visit(subkey);
                subkeyId = rowId;
                subkey.name = cutAtNul(stmt->text(1));
                subkey.values.clear(); // the room stays for the next one
                subkey.hasSubkeys = parents.contains(rowId);
            }
            if (stmt->isNull(2))
                continue; // a key without values
            if (auto value = valueAt(*stmt, 2, &names))
                subkey.values.append(std::move(*value));
        }
        // The last subkey has no following row to flush it.
        if (subkeyId)
            visit(subkey);
    });
}

// All the values go into one key under one scope; the first failure rolls back every value
// written, and the key too if it was made here.
bool SettingsStore::writeTexts(const QString& key, const QList<std::pair<QString, QString>>& values)
{
    return guarded(false, [&] {
        Impl::Scope scope(*d);
        const auto id = scope.active() ? d->ensureKey(splitPath(key)) : std::nullopt;
        if (!id)
            return false;
        for (const auto& [name, text] : values) {
            StatementUse stmt(d->db.statement(kWriteValue));
            if (!stmt || !stmt->bind(1, *id) || !stmt->bind(2, name)
                || !stmt->bind(3, static_cast<qint64>(ValueKind::Text)) || !stmt->bind(4, text) || !stmt->run())
                return false;
        }
        return scope.commit();
    });
}

qint64 SettingsStore::changesFromElsewhere() const
{
    // Runs outside any scope. The number changes when another connection commits, so comparing two
    // readings tells whether anything changed elsewhere.
    return guarded(qint64(-1), [&] {
        StatementUse stmt(d->db.statement("PRAGMA data_version"));
        return stmt && stmt->step() == SQLITE_ROW ? stmt->integer(0) : qint64(-1);
    });
}

SettingsStore::Transaction::Transaction(SettingsStore& store)
    : m_store(store)
{
    guarded([&] {
        Impl& d = *m_store.d;
        // Only the outermost transaction starts with a cleared failure record; nested ones keep
        // what was recorded before them.
        if (d.openTransactions == 0)
            d.db.clearFailure();
        // Each Transaction gets a new name, e.g. txn1 and then txn2, so a nested one rolls back
        // only its own work.
        const QString name = QStringLiteral("txn%1").arg(++d.savepointCounter);
        // The name is our own counter, never outside text.
        if (d.db.exec(QByteArray("SAVEPOINT " + name.toLatin1()).constData()) == SQLITE_OK) {
            m_name = name;
            ++d.openTransactions;
        } else {
            // A failed SAVEPOINT marks the transaction done, so commit returns false and the
            // destructor does nothing.
            m_done = true;
        }
    });
}

SettingsStore::Transaction::~Transaction()
{
    // Reached when commit was never called or failed: every write since the savepoint is undone.
    if (m_done || m_name.isEmpty())
        return;
    guarded([&] {
        Impl& d = *m_store.d;
        const QByteArray name = m_name.toLatin1();
        d.db.exec(QByteArray("ROLLBACK TO " + name).constData());
        d.db.exec(QByteArray("RELEASE " + name).constData());
        --d.openTransactions;
        // The whole cache is cleared because ids made in the rolled-back work may sit under any
        // path.
        d.keyIds.clear();
        d.dropStrayTransaction();
    });
}

bool SettingsStore::Transaction::commit()
{
    if (m_done || m_name.isEmpty())
        return false;
    return guarded(false, [&] {
        Impl& d = *m_store.d;
        if (d.db.exec(QByteArray("RELEASE " + m_name.toLatin1()).constData()) != SQLITE_OK)
            return false; // still open: the destructor rolls it back
        m_done = true;
        // Counted down only on success; after a failed RELEASE the destructor counts it down when
        // it rolls back.
        --d.openTransactions;
        return true;
    });
}

} // namespace quillet
