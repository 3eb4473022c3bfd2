/*
 * Starts a private session dbus-daemon listening on a socket inside m_dir, and takes the bus
 * address it prints as its first line. It can also start the fake login manager on that address,
 * which must print "ready" first. m_started is true only when every process that was asked for
 * came up. Anything the manager prints later collects in m_lines; the prefix search reads from
 * there and waitForLine polls it. The destructor stops the manager before the daemon.
 */
#include "LoginManagerBus.h"

#include "EventWait.h"
#include "ProgramRun.h"

namespace quillet::test {
namespace {

void stop(QProcess& process)
{
    // A process that never started or has already exited is left alone, so calling this twice is
    // harmless.
    if (process.state() == QProcess::NotRunning)
        return;
    // Each process is asked to terminate first; only if it is still running after 5 seconds is it
    // killed, and then waited on for up to 5 more seconds.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The first line of a starting process's stdout, empty when none comes in time.
QString firstLine(QProcess& process)
{
    if (!process.waitForStarted(10000))
        return {};
    // The wait also ends when the process exits, so one that dies without printing does not take
    // the full 10 seconds.
    waitUntil([&] { return process.canReadLine() || process.state() != QProcess::Running; }, 10);
    return process.canReadLine() ? QString::fromUtf8(process.readLine()).trimmed() : QString();
}

} // namespace

LoginManagerBus::LoginManagerBus(bool withLoginManager)
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
            QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus")) });
    m_address = firstLine(m_daemon);
    // Without a bus address nothing else can connect, so m_started stays false.
    if (m_address.isEmpty())
        return;
    if (!withLoginManager) {
        m_started = true;
        return;
    }
    m_started = startLoginManager();
}

bool LoginManagerBus::startLoginManager()
{
    // Refused when there is no bus or when the manager is already starting or running, so it is
    // never launched twice.
    if (m_address.isEmpty() || m_manager.state() != QProcess::NotRunning)
        return false;
    m_manager.start(builtBinary(QStringLiteral("tests/quillet-fake-login-manager")), { m_address });
    return firstLine(m_manager) == QLatin1String("ready");
}

LoginManagerBus::~LoginManagerBus()
{
    stop(m_manager);
    stop(m_daemon);
}

QStringList LoginManagerBus::lines()
{
    // Lines that have been read are kept in m_lines, so each call returns every line seen so far,
    // not only the new ones.
    while (m_manager.canReadLine())
        m_lines << QString::fromUtf8(m_manager.readLine()).trimmed();
    return m_lines;
}

QStringList LoginManagerBus::linesStartingWith(const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines()) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

bool LoginManagerBus::waitForLine(const QString& prefix, int seconds)
{
    return waitUntil([&] { return !linesStartingWith(prefix).isEmpty(); }, seconds);
}

} // namespace quillet::test
