#pragma once
// Subcommands of quillet-tool. Each takes the arguments after its own name and
// returns the exit code: 0 on success, 1 after one line on stderr.
#include <QStringList>

namespace quillet::tool {

int storeCommand(const QStringList& args);
int parseItemCommand(const QStringList& args);
int itemDateCommand(const QStringList& args);
int siteDateCommand(const QStringList& args);
int harvestCommand(const QStringList& args);

// Prints "quillet-tool: <reason>" on stderr and returns 1.
int fail(const QString& reason);

} // namespace quillet::tool
