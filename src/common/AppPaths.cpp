/*
 * Builds the program's per-user paths from the XDG environment variables, each falling back to a
 * folder under the home directory, with the settings store overridable outright by QUILLET_STORE.
 * The instance lock and socket share one folder: the runtime directory when isPrivateFolder
 * accepts it for this user's id, otherwise a folder under the cache directory.
 */
#include "common/AppPaths.h"

#include "common/PrivateFolder.h"

#include <QDir>

#include <unistd.h>

namespace quillet::AppPaths {
namespace {

QString xdgHome(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // For example, with XDG_CONFIG_HOME set to the relative "cfg", the config base becomes
    // $HOME/.config.
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

} // namespace

QString storeFile()
{
    const QString overridden = qEnvironmentVariable("QUILLET_STORE");
    if (!overridden.isEmpty())
        return overridden;
    return xdgHome("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/Oltrane/settings.db");
}

QString dataDir()
{
    return xdgHome("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/Oltrane");
}

QString cacheDir()
{
    return xdgHome("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/Oltrane");
}

QString instanceFolder()
{
    const QString runtime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (isPrivateFolder(runtime, static_cast<uint>(::getuid())))
        return runtime;
    return cacheDir() + QStringLiteral("/instance");
}

QString instanceLockFile()
{
    return instanceFolder() + QStringLiteral("/quillet-sniper.lock");
}

QString instanceSocket()
{
    return instanceFolder() + QStringLiteral("/quillet-sniper.socket");
}

} // namespace quillet::AppPaths
