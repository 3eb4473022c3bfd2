#pragma once
// The program's one cookie jar. The embedded browser mirrors its cookies into
// it, so page downloads carry the user's sign-in.
#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace quillet {

class SessionCookieJar final : public QNetworkCookieJar {
    Q_OBJECT
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    // insertCookie and deleteCookie are public in QNetworkCookieJar already;
    // every cookie held, for mirroring and inspection.
    QList<QNetworkCookie> allCookies() const { return QNetworkCookieJar::allCookies(); }
};

} // namespace quillet
