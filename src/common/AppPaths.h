#pragma once
// Where the program keeps its per-user files (XDG folders, with overrides for tests).
#include <QString>

namespace quillet::AppPaths {

// The settings store: $QUILLET_STORE, else ${XDG_CONFIG_HOME:-~/.config}/Oltrane/settings.db.
QString storeFile();
// ${XDG_DATA_HOME:-~/.local/share}/Oltrane
QString dataDir();
// ${XDG_CACHE_HOME:-~/.cache}/Oltrane
QString cacheDir();
// $XDG_RUNTIME_DIR, else the temporary folder.
QString runtimeDir();
// The single-instance lock and the channel of the running copy, named per user in runtimeDir().
QString instanceLockFile();
QString instanceSocket();

} // namespace quillet::AppPaths
