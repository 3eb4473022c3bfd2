/*
 * Runs quillet-tool from the build's bin directory for at most 30 seconds and gathers its exit
 * code and both output streams. A missing binary or a run past the limit adds a test failure and
 * leaves exitCode at -1.
 */
#include "support/ToolRun.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace quillet::test {

ToolRun runTool(const QStringList& args)
{
    const QString tool = QStringLiteral(QUILLET_BIN_DIR "/tools/quillet-tool");
    ToolRun run;
    if (!QFileInfo::exists(tool)) {
        ADD_FAILURE() << "quillet-tool is not built: " << tool.toStdString();
        return run;
    }
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000)) {
        // Killed and then reaped, so the child does not outlive the test.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "quillet-tool did not finish";
        return run;
    }
    // A crash gives -1, never the exit code QProcess reports for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace quillet::test
