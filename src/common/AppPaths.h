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
// This user's private folder for the single-instance files: $XDG_RUNTIME_DIR
// when it is this user's own with mode 0700, else cacheDir()/instance (made
// 0700 when first used; see PrivateFolder). Never a shared temporary folder.
QString instanceFolder();
// The single-instance lock and the channel of the running copy, in instanceFolder().
QString instanceLockFile();
QString instanceSocket();

} // namespace quillet::AppPaths
