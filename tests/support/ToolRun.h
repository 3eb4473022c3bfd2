#pragma once
// Runs the built quillet-tool as a user would on the command line.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillet::test {

struct ToolRun {
    int exitCode = -1; // -1 when it crashed, was not built or did not finish
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// Runs quillet-tool with the arguments (at most 30 s); a test failure when it
// is not built or does not finish.
ToolRun runTool(const QStringList& args);

} // namespace quillet::test
