/*
 * Runs a built program for a test and collects its standard error in m_stderr as output arrives.
 * errorOutput() appends whatever is new, and the waiting methods poll it against a deadline.
 * report() sends SIGUSR1 and reads the JSON after the state marker written after that point. The
 * destructor kills a program that is still running. screenshot() saves the display, or part of it,
 * through the import command.
 */
#include "ProgramRun.h"

#include "FileModes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QThread>

#include <csignal>

namespace quillet::test {

QString builtBinary(const QString& relativePath)
{
#ifdef QUILLET_BIN_DIR
    // Without QUILLET_BIN_DIR defined, the path is returned as given.
    return QStringLiteral(QUILLET_BIN_DIR) + QLatin1Char('/') + relativePath;
#else
    return relativePath;
#endif
}

ProgramRun::ProgramRun(
    const QStringList& arguments, const QString& binary, bool honourFileModes, const QStringList& inside)
{
    // The modifier runs in the child before the program is executed.
    if (honourFileModes)
        m_process.setChildProcessModifier(&dropFileModeOverridesForChild);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    // The program reports on stderr: wake up as soon as it writes there.
    m_process.setReadChannel(QProcess::StandardError);
    // With inside given, its first entry becomes the program and the binary follows the rest, as
    // in ip netns exec name binary arguments.
    if (inside.isEmpty())
        m_process.start(binary, arguments);
    else
        m_process.start(inside.first(), inside.mid(1) + QStringList { binary } + arguments);
    // The result is not checked; a program that failed to start appears as NotRunning to later
    // calls.
    m_process.waitForStarted(10000);
}

ProgramRun::~ProgramRun()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ProgramRun::waitUntilRunning(std::chrono::milliseconds limit)
{
    return waitForOutput(QStringLiteral("Quillet Sniper running"), limit);
}

bool ProgramRun::waitForOutput(const QString& text, std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit);
    // Polls in 100 ms steps; once the program has ended, its full output is checked one last time
    // and the wait stops instead of running out the limit.
    while (!deadline.hasExpired()) {
        if (errorOutput().contains(text))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return errorOutput().contains(text);
        m_process.waitForReadyRead(100);
    }
    return errorOutput().contains(text);
}

bool ProgramRun::terminate(std::chrono::milliseconds limit)
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    return waitForExit(limit) && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool ProgramRun::waitForExit(std::chrono::milliseconds limit)
{
    const bool ended = m_process.waitForFinished(static_cast<int>(limit.count()));
    // Reads what is left on stderr so output written just before the exit is kept.
    errorOutput();
    return ended;
}

QString ProgramRun::errorOutput()
{
    m_stderr += m_process.readAllStandardError();
    // m_stderr keeps all output so far, and each call decodes the whole of it.
    return QString::fromUtf8(m_stderr);
}

QJsonObject ProgramRun::report(std::chrono::milliseconds limit)
{
    static const QByteArray marker = "quillet-state: ";
    errorOutput();
    // Searching starts at the current end, so an earlier report already in m_stderr is not taken
    // for this answer.
    const qsizetype from = m_stderr.size();
    // A program that has ended has no pid: kill(0) would hit the test itself.
    if (m_process.processId() <= 0)
        return {};
    ::kill(static_cast<pid_t>(m_process.processId()), SIGUSR1);
    QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        m_process.waitForReadyRead(50);
        errorOutput();
        const qsizetype at = m_stderr.indexOf(marker, from);
        const qsizetype end = at < 0 ? -1 : m_stderr.indexOf('\n', at);
        // Waits for the complete line; a marker whose newline has not arrived yet is searched for
        // again on the next pass.
        if (end > 0) {
            const QByteArray json = m_stderr.mid(at + marker.size(), end - at - marker.size());
            return QJsonDocument::fromJson(json).object();
        }
    }
    return {};
}

QString screenshot(const QString& name)
{
    return screenshot(name, QRect());
}

QString screenshot(const QString& name, const QRect& area)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    // QUILLET_TEST_ARTIFACTS chooses the folder, otherwise the temporary folder is used.
    QString folder = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    QStringList arguments { QStringLiteral("-window"), QStringLiteral("root") };
    // An invalid QRect, as from the one-argument form, captures the whole root window; for
    // example, a 200x100 area at (10, 20) gives -crop 200x100+10+20, and +repage drops the offset
    // from the saved image.
    if (area.isValid())
        arguments << QStringLiteral("-crop")
                  << QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y())
                  << QStringLiteral("+repage");
    QProcess import;
    import.start(QStringLiteral("import"), arguments << file);
    // There is no file to return when import times out or exits with an error.
    if (!import.waitForFinished(20000) || import.exitCode() != 0)
        return {};
    return file;
}

} // namespace quillet::test
