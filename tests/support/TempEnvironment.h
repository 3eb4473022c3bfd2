#pragma once
// Points every per-user folder the program uses at a private temporary tree,
// so no test ever touches the real user's files.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

namespace quillet::test {

class TempEnvironment final {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    QString root() const { return m_dir.path(); }
    QString configHome() const { return m_dir.filePath(QStringLiteral("config")); }
    QString dataHome() const { return m_dir.filePath(QStringLiteral("data")); }
    QString cacheHome() const { return m_dir.filePath(QStringLiteral("cache")); }
    QString runtimeDir() const { return m_dir.filePath(QStringLiteral("runtime")); }
    // Where the program keeps its settings store under this environment.
    QString storePath() const;
    // The system bus the program talks to (its login manager); by default an
    // address where no bus listens, so no test holds the real machine awake.
    void useSystemBus(const QString& address);

private:
    void set(const char* name, const QByteArray& value);

    QTemporaryDir m_dir;
    std::map<QByteArray, std::pair<bool, QByteArray>> m_saved;
};

} // namespace quillet::test
