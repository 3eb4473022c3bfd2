#pragma once
// What the command line asks for before anything starts: the classic "/show"
// is decided later by start-up; "--help" and "--version" are answered at once.
#include <QString>
#include <QStringList>

namespace quillet {

enum class CommandLineRequest { Run, Help, Version };

// arguments: without the program's own name. "--help" or "-h" anywhere asks
// for the help, else "--version" or "-v" for the version; anything else runs
// the program (which reads the rest as its classic command line).
CommandLineRequest commandLineRequest(const QStringList& arguments);

// "Quillet Sniper 1.7.0"
QString versionText();
// Usage, options, and where this user's files are (paths filled in).
QString helpText();

} // namespace quillet
