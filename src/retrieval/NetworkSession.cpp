#include "retrieval/NetworkSession.h"

namespace quillet {

NetworkSession::NetworkSession(QObject* parent)
    : QObject(parent)
    , m_jar(new SessionCookieJar)
{
    share(m_manager);
}

void NetworkSession::share(QNetworkAccessManager& manager)
{
    // A manager takes the jar as its child; the jar is the session's, shared by every manager.
    manager.setCookieJar(m_jar);
    m_jar->setParent(this);
    // Pages are read fresh every time; nothing to cache here.
    manager.setCache(nullptr);
}

QNetworkAccessManager& NetworkSession::manager(int lane)
{
    if (lane <= 0)
        return m_manager;
    while (m_lanes.size() < static_cast<size_t>(lane)) {
        m_lanes.push_back(std::make_unique<QNetworkAccessManager>());
        share(*m_lanes.back());
    }
    return *m_lanes[static_cast<size_t>(lane) - 1];
}

} // namespace quillet
