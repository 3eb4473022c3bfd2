#include "common/AppPaths.h"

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

QString runtimeDir()
{
    const QString value = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!value.isEmpty() && QDir(value).exists())
        return value;
    return QDir::tempPath();
}

QString instanceLockFile()
{
    return runtimeDir() + QStringLiteral("/quillet-sniper-%1.lock").arg(static_cast<qulonglong>(::getuid()));
}

QString instanceSocket()
{
    return runtimeDir() + QStringLiteral("/quillet-sniper-%1.socket").arg(static_cast<qulonglong>(::getuid()));
}

} // namespace quillet::AppPaths
