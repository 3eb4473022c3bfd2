#pragma once
// Files only the user may read: folders created 0700, files 0600.
#include <QByteArray>
#include <QString>

namespace quillet::PrivateFiles {

// Creates the folder and any missing parents with mode 0700 (existing ones
// are left as they are). True when the folder exists afterwards.
bool ensureDir(const QString& dir);
// Creates the file empty when missing; sets mode 0600 on it either way.
bool ensureFile(const QString& path);
// Sets mode 0600 on a file when it exists.
void restrict(const QString& path);
// Writes a new file with mode 0600 atomically: it appears with its full
// content or not at all, and never replaces an existing file.
// Returns false when the file exists already or cannot be written.
bool createExclusive(const QString& path, const QByteArray& content);

} // namespace quillet::PrivateFiles
