#include "retrieval/NetworkSession.h"

namespace quillet {

NetworkSession::NetworkSession(QObject* parent)
    : QObject(parent)
    , m_jar(new SessionCookieJar)
{
    // The manager takes ownership of the jar.
    m_manager.setCookieJar(m_jar);
    // Pages are read fresh every time; nothing to cache here.
    m_manager.setCache(nullptr);
}

} // namespace quillet
