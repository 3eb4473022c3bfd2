#pragma once
// The one network access manager and cookie jar shared by every download of the
// program, and the connections kept open between downloads. Created once (by
// the window that owns the transfer instances, or by a test) and outlives
// every HttpTransfer that uses it.
#include "retrieval/SessionCookieJar.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QUrl;

namespace quillet {

class NetworkSession final : public QObject {
    Q_OBJECT
public:
    explicit NetworkSession(QObject* parent = nullptr);
    ~NetworkSession() override;

    QNetworkAccessManager& manager() { return m_manager; }
    SessionCookieJar& cookieJar() { return *m_jar; }

    // Whether a GET of url may go over the session's own connections rather
    // than through the manager: plain http, or https where TLS is there, with
    // no proxy for the address and no user name in it.
    bool ownConnectionsApply(const QUrl& url) const;
    // The idle connection kept for url's scheme, host and port, taken out of
    // the session (null when there is none still open); the caller owns it.
    QTcpSocket* takeKeptConnection(const QUrl& url);
    // A new, unconnected socket for url (TLS for https, with the default TLS
    // configuration); the caller owns it.
    QTcpSocket* newConnection(const QUrl& url);
    // Keeps an idle open connection for the next GET to the same place,
    // replacing any one kept there before.
    void keepConnection(const QUrl& url, QTcpSocket* socket);

private:
    QNetworkAccessManager m_manager;
    SessionCookieJar* m_jar; // owned by m_manager
    QHash<QString, QPointer<QTcpSocket>> m_kept;
};

} // namespace quillet
