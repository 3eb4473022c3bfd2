/*
 * Starts a private Xvfb server and, when asked, a trayer tray host on it, and points DISPLAY at
 * the new display for the object's lifetime. The constructor saves the old DISPLAY, starts the
 * server, reads back the display number it chose, and then starts the tray. startTrayHost can also
 * be called later. The destructor stops both processes and puts DISPLAY back as it was, unset
 * included.
 */
#include "PrivateDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

namespace quillet::test {
namespace {

// Asks xdotool for windows of class trayer on the current DISPLAY; a zero exit with some window id
// printed means the tray host has mapped its window.
bool trayHostRuns()
{
    QProcess search;
    search.start(
        QStringLiteral("xdotool"), { QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer") });
    return search.waitForFinished(5000) && search.exitCode() == 0
        && !search.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

PrivateDisplay::PrivateDisplay(bool withTray)
{
    // Saved first, since the destructor restores it even when the server never starts.
    m_hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    m_savedDisplay = qgetenv("DISPLAY");
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return;
    // The server picks a free display number and writes it on its standard output.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!m_server.waitForStarted(10000))
        return;
    QByteArray number;
    QDeadlineTimer deadline(60000); // a bound, not a timing: a loaded machine starts servers slowly
    // Reads until the number's line is complete, the server exits or the bound runs out.
    while (!number.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return;
    // Example: the output "99\n" gives the display name :99.
    m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", m_name.toLatin1());
    if (!withTray) {
        m_ready = true;
        return;
    }

    m_ready = startTrayHost();
}

bool PrivateDisplay::startTrayHost()
{
    // Needs a display name and refuses a second start while the tray process is still running.
    if (m_name.isEmpty() || m_tray.state() != QProcess::NotRunning)
        return false;
    m_tray.setStandardOutputFile(QProcess::nullDevice());
    m_tray.setStandardErrorFile(QProcess::nullDevice());
    m_tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200"),
            QStringLiteral("--height"), QStringLiteral("24") });
    if (!m_tray.waitForStarted(10000))
        return false;
    QDeadlineTimer trayDeadline(60000);
    // Polls every 50 ms, because a started process says nothing yet about its window having
    // appeared.
    while (!trayHostRuns() && !trayDeadline.hasExpired())
        QThread::msleep(50);
    return trayHostRuns();
}

PrivateDisplay::~PrivateDisplay()
{
    // The tray is stopped before its server; each process is asked to terminate, then killed if it
    // has not ended within five seconds.
    for (QProcess* process : { &m_tray, &m_server }) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    if (m_hadDisplay)
        qputenv("DISPLAY", m_savedDisplay);
    else
        qunsetenv("DISPLAY");
}

} // namespace quillet::test
