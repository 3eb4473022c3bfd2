/*
 * Starts the simulator binary, learns its base address from the first line it writes on stdout,
 * and sends JSON requests to its control paths under /_sim/. The constructor blocks until that
 * line arrives, the child stops running or ten seconds pass; when no line came, base() stays
 * empty, which started() reports. Each request makes its own network manager and runs a local
 * event loop until the reply finishes, bounded by a ten-second transfer time-out.
 */
#include "SimRun.h"

#include "ProgramRun.h"
#include "SiteSetup.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <csignal>

namespace quillet::test {
namespace {

QJsonDocument exchange(const QString& url, const QByteArray& verb, const QByteArray& body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request { QUrl(url) };
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(10000);
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // An empty or unparsable body gives a null document; the HTTP status is not checked.
    const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return answer;
}

} // namespace

std::unique_ptr<SimRun> SimRun::seeded(const QString& folder, const QByteArray& seed)
{
    return std::make_unique<SimRun>(
        QStringList { QStringLiteral("--seed"), writeFile(folder + QStringLiteral("/seed.json"), seed) });
}

SimRun::SimRun(const QStringList& arguments, const QStringList& launcher)
{
    QStringList args = arguments;
    // Port 0 lets the system pick a free port, which the simulator's first line then tells.
    if (!args.contains(QLatin1String("--port")))
        args << QStringLiteral("--port") << QStringLiteral("0");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    const QString binary = builtBinary(QStringLiteral("sitesim/quillet-sitesim"));
    if (launcher.isEmpty())
        m_process.start(binary, args);
    else
        m_process.start(launcher.first(), launcher.mid(1) + QStringList { binary } + args);
    if (!m_process.waitForStarted(10000))
        return;
    QDeadlineTimer deadline(10000);
    // canReadLine holds only once a whole line is buffered; the loop polls in 100 ms steps and
    // gives up early if the child has ended.
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(100);
    if (m_process.canReadLine())
        m_base = QString::fromUtf8(m_process.readLine()).trimmed();
}

SimRun::~SimRun()
{
    // stop() is tried first; only when SIGTERM does not end it within ten seconds is it killed.
    if (m_process.state() != QProcess::NotRunning && !stop()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

quint16 SimRun::port() const
{
    // A base without a port gives QUrl's -1, which the cast turns into 65535.
    return static_cast<quint16>(QUrl(m_base).port());
}

bool SimRun::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    return m_process.waitForFinished(10000);
}

QJsonDocument SimRun::get(const QString& path) const
{
    return exchange(m_base + QStringLiteral("/_sim/") + path, "GET", {});
}

QJsonDocument SimRun::post(const QString& path, const QJsonDocument& body) const
{
    return exchange(m_base + QStringLiteral("/_sim/") + path, "POST", body.toJson(QJsonDocument::Compact));
}

} // namespace quillet::test
