#pragma once
// Runs a real binary of the project (the program, the simulator or the tool)
// as a child process under a TempEnvironment, for end-to-end tests.
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>

namespace quillet::test {

// Path of a built binary: "src/quillet-sniper", "tools/quillet-tool", "sitesim/quillet-sitesim".
QString builtBinary(const QString& relativePath);

class ProgramRun final {
public:
    // Starts quillet-sniper with the given arguments; the child inherits the
    // current environment (set up by a TempEnvironment in the test).
    // With honourFileModes, the program is held to file modes even when the
    // tests run as root (see FileModes.h).
    // `inside`, when given, is a command the binary runs under (a private
    // network's, which execs it: the process id stays the program's).
    explicit ProgramRun(const QStringList& arguments = {},
        const QString& binary = builtBinary(QStringLiteral("src/quillet-sniper")), bool honourFileModes = false,
        const QStringList& inside = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits until the program reports that its event loop runs.
    bool waitUntilRunning(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Waits until stderr holds text; false when it does not in time or the program ended without it.
    bool waitForOutput(const QString& text, std::chrono::milliseconds limit);
    // Sends SIGTERM and waits for the end; true when it ended by itself with exit code 0.
    bool terminate(std::chrono::milliseconds limit = std::chrono::seconds(20));
    bool waitForExit(std::chrono::milliseconds limit);
    qint64 pid() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    // Everything the program wrote on stderr so far.
    QString errorOutput();
    // Asks the running program for its state report (SIGUSR1) and returns it.
    QJsonObject report(std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    QProcess m_process;
    QByteArray m_stderr;
};

// Takes a screenshot of the whole X display into $QUILLET_TEST_ARTIFACTS/<name>.png.
// Returns the file path, or an empty string when there is no display.
QString screenshot(const QString& name);
// The same of one area of the display: a window as the user sees it, at its own size.
QString screenshot(const QString& name, const QRect& area);

} // namespace quillet::test
