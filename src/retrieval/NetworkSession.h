#pragma once
// The one network access manager and cookie jar shared by every download of the
// program. Created once (by the window that owns the transfer instances, or by
// a test) and outlives every HttpTransfer that uses it.
#include "retrieval/SessionCookieJar.h"

#include <QNetworkAccessManager>
#include <QObject>

namespace quillet {

class NetworkSession final : public QObject {
    Q_OBJECT
public:
    explicit NetworkSession(QObject* parent = nullptr);

    QNetworkAccessManager& manager() { return m_manager; }
    SessionCookieJar& cookieJar() { return *m_jar; }

private:
    QNetworkAccessManager m_manager;
    SessionCookieJar* m_jar; // owned by m_manager
};

} // namespace quillet
