#pragma once
// A thin RAII layer over the SQLite C API: one connection, and prepared
// statements cached per SQL text for the connection's lifetime.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace quillet {

class SqliteStatement;

class SqliteDatabase final {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Returns the SQLite result code (SQLITE_OK on success).
    int open(const QString& path);
    // Opens without any right to write. An immutable file is read without
    // locks or journal files, for a folder where none can be made.
    int openReadOnly(const QString& path, bool immutable);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs SQL without parameters (fixed texts only); returns the result code.
    int exec(const char* sql);
    // A cached statement, reset and unbound; null when it cannot be prepared.
    SqliteStatement* statement(const char* sql);
    bool inTransaction() const;
    void setBusyTimeout(int milliseconds);
    QString lastError() const;
    // The operating system's error number behind the last failure, 0 when none.
    int systemErrno() const;
    // Why the first statement or exec that failed since clearFailure() failed,
    // in words ("No space left on device", "database is locked"): the cause,
    // not the clean-up that followed it. Empty when none failed.
    QString lastFailure() const { return m_lastFailure; }
    void noteFailure(int rc);
    void clearFailure() { m_lastFailure.clear(); }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>> m_cache;
    QString m_lastFailure;
};

// One prepared statement. Bind, then step; reset() makes it ready again.
class SqliteStatement final {
public:
    explicit SqliteStatement(sqlite3_stmt* stmt, SqliteDatabase* owner = nullptr)
        : m_stmt(stmt)
        , m_owner(owner)
    {
    }
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void reset();
    bool bind(int index, qint64 value);
    bool bind(int index, const QString& text); // UTF-8, full length (NULs included)
    bool bindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Steps once expecting no row; true on SQLITE_DONE.
    bool run();

    qint64 integer(int column) const;
    QString text(int column) const;
    // The column's text as SQLite holds it, valid until the next step or reset.
    QByteArrayView utf8(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* m_stmt;
    SqliteDatabase* m_owner; // told of failed steps
};

// Resets a cached statement when leaving a scope, so it holds no read lock.
class StatementUse final {
public:
    explicit StatementUse(SqliteStatement* stmt)
        : m_stmt(stmt)
    {
    }
    ~StatementUse()
    {
        if (m_stmt)
            m_stmt->reset();
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    explicit operator bool() const { return m_stmt != nullptr; }
    SqliteStatement* operator->() const { return m_stmt; }
    SqliteStatement& operator*() const { return *m_stmt; }

private:
    SqliteStatement* m_stmt;
};

} // namespace quillet
