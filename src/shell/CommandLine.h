#pragma once
// What the command line asks for before anything starts: "/show"
// is decided later by start-up; "--help" and "--version" are answered at once;
// any other word that starts with '-' is refused.
#include <QString>
#include <QStringList>

namespace quillet {

enum class CommandLineRequest { Run, Help, Version, UnknownOption };

// arguments: without the program's own name. An argument that starts with '-'
// and is none of "--help", "-h", "--version", "-v" makes the whole line
// UnknownOption. Else "--help" or "-h" anywhere asks for the help, else
// "--version" or "-v" for the version; anything else runs the program (which
// reads the rest, such as "/show", as its command line).
CommandLineRequest commandLineRequest(const QStringList& arguments);
// The first argument that makes the line UnknownOption; empty when none does.
QString unknownOption(const QStringList& arguments);

// The two usage lines.
QString usageText();

// "Quillet Sniper 1.7.0"
QString versionText();
// Usage, options, and where this user's files are (paths filled in).
QString helpText();

} // namespace quillet
