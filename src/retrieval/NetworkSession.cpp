#include "retrieval/NetworkSession.h"

#include "retrieval/HttpGetRequest.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

namespace quillet {

namespace {

void close(QTcpSocket* socket)
{
    if (!socket)
        return;
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

} // namespace

NetworkSession::NetworkSession(QObject* parent)
    : QObject(parent)
    , m_jar(new SessionCookieJar)
{
    // The manager takes ownership of the jar.
    m_manager.setCookieJar(m_jar);
    // Pages are read fresh every time; nothing to cache here.
    m_manager.setCache(nullptr);
}

// Kept connections are children of the session and go with it.
NetworkSession::~NetworkSession() = default;

bool NetworkSession::ownConnectionsApply(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        if (!QSslSocket::supportsSsl())
            return false;
    } else if (scheme != QLatin1String("http")) {
        return false;
    }
    if (!url.userInfo().isEmpty() || url.host().isEmpty())
        return false;
    // The manager's own choice of proxy, asked the same way it asks.
    if (m_manager.proxyFactory() || m_manager.proxy().type() != QNetworkProxy::DefaultProxy)
        return false;
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy;
}

QTcpSocket* NetworkSession::takeKeptConnection(const QUrl& url)
{
    QTcpSocket* socket = m_kept.take(connectionKey(url)).data();
    if (!socket)
        return nullptr;
    // Closed meanwhile, or the server said something unasked: of no use.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0) {
        close(socket);
        return nullptr;
    }
    socket->disconnect(this);
    socket->setParent(nullptr);
    return socket;
}

QTcpSocket* NetworkSession::newConnection(const QUrl& url)
{
    QTcpSocket* socket = nullptr;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        auto* secure = new QSslSocket;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.setAllowedNextProtocols({ QByteArray(QSslConfiguration::NextProtocolHttp1_1) });
        secure->setSslConfiguration(tls);
        socket = secure;
    } else {
        socket = new QTcpSocket;
    }
    // No proxy applies (ownConnectionsApply): say so, so the socket does not look again.
    socket->setProxy(QNetworkProxy::NoProxy);
    return socket;
}

void NetworkSession::keepConnection(const QUrl& url, QTcpSocket* socket)
{
    if (!socket)
        return;
    if (socket->state() != QAbstractSocket::ConnectedState) {
        close(socket);
        return;
    }
    socket->setParent(this);
    const QString key = connectionKey(url);
    close(m_kept.take(key).data());
    m_kept.insert(key, socket);
    // A kept connection the server closes is dropped at once.
    connect(socket, &QAbstractSocket::disconnected, this, [this, key, socket] {
        if (m_kept.value(key) == socket) {
            m_kept.remove(key);
            socket->deleteLater();
        }
    });
}

} // namespace quillet
