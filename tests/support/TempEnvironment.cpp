/*
 * Makes config, data, cache and runtime folders in a temporary directory, points the XDG variables
 * at them, and clears or redirects the store and bus variables. set() saves each variable's first
 * value, and the destructor puts every saved one back, unsetting those that were unset before.
 */
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>

namespace quillet::test {

TempEnvironment::TempEnvironment()
{
    for (const auto& sub : { "config", "data", "cache", "runtime" })
        QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    // Owner-only access, as the XDG base directory rules expect of a runtime folder.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    set("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    set("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    set("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
    set("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
    set("QUILLET_STORE", QByteArray());
    set("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    // A socket path inside the temporary tree that nothing creates.
    useSystemBus(QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-system-bus")));
}

void TempEnvironment::useSystemBus(const QString& address)
{
    set("DBUS_SYSTEM_BUS_ADDRESS", address.toLocal8Bit());
}

TempEnvironment::~TempEnvironment()
{
    for (const auto& [name, old] : m_saved) {
        if (old.first)
            qputenv(name.constData(), old.second);
        else
            qunsetenv(name.constData());
    }
}

QString TempEnvironment::storePath() const
{
    return configHome() + QStringLiteral("/Oltrane/settings.db");
}

void TempEnvironment::set(const char* name, const QByteArray& value)
{
    // Only the first call for a name saves it, so setting a variable twice still restores the
    // value it had before either call.
    if (!m_saved.count(name))
        m_saved[name] = { qEnvironmentVariableIsSet(name), qgetenv(name) };
    // An empty value unsets the variable rather than setting it to empty text.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace quillet::test
