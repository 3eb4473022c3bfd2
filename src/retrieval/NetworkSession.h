#pragma once
// The one network access manager and cookie jar shared by every download of the
// program. Created once (by the window that owns the transfer instances, or by
// a test) and outlives every HttpTransfer that uses it.
#include "retrieval/SessionCookieJar.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <memory>
#include <vector>

namespace quillet {

class NetworkSession final : public QObject {
    Q_OBJECT
public:
    explicit NetworkSession(QObject* parent = nullptr);

    QNetworkAccessManager& manager() { return m_manager; }
    // Manager number `lane` (0 is manager()): the others share its cookie jar
    // and each does its HTTP work on a thread of its own, so that pages asked
    // for at the same time through different lanes are also read in parallel.
    QNetworkAccessManager& manager(int lane);
    SessionCookieJar& cookieJar() { return *m_jar; }

private:
    void share(QNetworkAccessManager& manager);

    QNetworkAccessManager m_manager;
    std::vector<std::unique_ptr<QNetworkAccessManager>> m_lanes; // lanes 1, 2, ...
    SessionCookieJar* m_jar; // a child of this session, outlives every manager
};

} // namespace quillet
