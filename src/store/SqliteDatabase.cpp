/*
 * Wraps one SQLite connection and the prepared statements made on it. open and openReadOnly first
 * close any earlier connection, and close finalizes every cached statement before it closes the
 * connection. statement() prepares each SQL text once and keeps it in a map keyed by that text;
 * callers get a raw pointer that the database owns until close. Failures from exec and from a
 * statement's step go to noteFailure, which keeps only the first reason, in words, until
 * clearFailure is called.
 */
#include "store/SqliteDatabase.h"

#include <QFile>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace quillet {

SqliteDatabase::~SqliteDatabase()
{
    close();
}

int SqliteDatabase::open(const QString& path)
{
    // Statement journals in small in-memory pieces: the default 64 KiB piece
    // per writing statement costs more than the write itself in a long
    // transaction. Applies only before SQLite's first use in the process.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1) == SQLITE_OK;
    Q_UNUSED(configured);
    // Closing first means a second open drops the earlier connection and its cached statements
    // instead of leaking them.
    close();
    // The name ":memory:" is passed through literally; any other path goes through the file-system
    // encoding that QFile uses.
    const QByteArray name = path == QLatin1String(":memory:") ? QByteArray(":memory:") : QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails; close releases that handle and
    // leaves m_db null, so isOpen reports false.
    if (rc != SQLITE_OK)
        close();
    return rc;
}

int SqliteDatabase::openReadOnly(const QString& path, bool immutable)
{
    close();
    QByteArray name = QFile::encodeName(path);
    int flags = SQLITE_OPEN_READONLY;
    if (immutable) {
        // The immutable parameter is honoured only in a URI filename, so the path becomes a file:
        // URL with the query appended, and SQLITE_OPEN_URI is added.
        name = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK)
        close();
    return rc;
}

void SqliteDatabase::close()
{
    m_cache.clear(); // statements must be finalized before the connection
    if (m_db) {
        // The _v2 close defers the real close while any statement is still unfinalized, rather
        // than failing with SQLITE_BUSY.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

int SqliteDatabase::exec(const char* sql)
{
    if (!m_db)
        return SQLITE_MISUSE;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        noteFailure(rc);
    return rc;
}

void SqliteDatabase::noteFailure(int rc)
{
    // Only the first failure since clearFailure is kept, so a later failure, such as one in the
    // clean-up after a failed write, does not overwrite the cause.
    if (!m_db || !m_lastFailure.isEmpty())
        return;
    // For a failed read or write of the file the system's reason says more
    // than SQLite's ("disk I/O error"); SQLite keeps it for those alone.
    const int primary = rc & 0xff;
    const int osError = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ? sqlite3_system_errno(m_db) : 0;
    // Without a system errno, SQLITE_FULL is reported with the system's no-space message; any
    // other code falls back to SQLite's fixed text for that code.
    if (osError != 0)
        m_lastFailure = QString::fromLocal8Bit(std::strerror(osError));
    else if (primary == SQLITE_FULL)
        m_lastFailure = QString::fromLocal8Bit(std::strerror(ENOSPC));
    else
        m_lastFailure = QString::fromUtf8(sqlite3_errstr(rc));
}

SqliteStatement* SqliteDatabase::statement(const char* sql)
{
    if (!m_db)
        return nullptr;
    // The key is a std::string built from the text, so lookups compare contents, not pointers; two
    // identical texts share one statement.
    auto found = m_cache.find(sql);
    if (found != m_cache.end())
        return found->second.get();
    sqlite3_stmt* stmt = nullptr;
    // On failure nothing is cached, so the next call with the same text tries to prepare it again;
    // finalizing a null stmt does nothing.
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // The statement gets this database as its owner so that its failed steps reach noteFailure.
    auto owned = std::make_unique<SqliteStatement>(stmt, this);
    SqliteStatement* raw = owned.get();
    m_cache.emplace(sql, std::move(owned));
    return raw;
}

bool SqliteDatabase::inTransaction() const
{
    // SQLite leaves autocommit mode while a BEGIN is open, so a zero here means a transaction is
    // active.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void SqliteDatabase::setBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

QString SqliteDatabase::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("not open");
}

int SqliteDatabase::systemErrno() const
{
    return m_db ? sqlite3_system_errno(m_db) : 0;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::reset()
{
    // A reset alone keeps the old bound values, so a parameter left unbound on the next use would
    // reuse them; after clearing, such a parameter reads as NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::bind(int index, qint64 value)
{
    return sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this method returns.
    return sqlite3_bind_text64(
               m_stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8)
        == SQLITE_OK;
}

bool SqliteStatement::bindNull(int index)
{
    return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

int SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    // SQLITE_ROW and SQLITE_DONE are the normal outcomes; any other code is recorded with the
    // owner, when there is one.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && m_owner)
        m_owner->noteFailure(rc);
    return rc;
}

bool SqliteStatement::run()
{
    // A statement that yields a row counts as a failure here.
    return step() == SQLITE_DONE;
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStatement::text(int column) const
{
    // Byte length, not strlen: a text may hold NULs.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The length is read after the text pointer so that it counts the UTF-8 form; a NULL column
    // gives a null pointer and so a null QString.
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return data ? QString::fromUtf8(data, bytes) : QString();
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return data ? QByteArrayView(data, bytes) : QByteArrayView();
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

} // namespace quillet
