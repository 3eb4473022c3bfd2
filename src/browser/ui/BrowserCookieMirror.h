#pragma once
// Keeps the program's one cookie jar in step with the embedded browser's
// cookies, so page downloads carry the sign-in made in the browser. HttpOnly
// cookies are mirrored too; the jar itself never sends a secure cookie over
// plain HTTP.
#include <QObject>

class QNetworkCookie;
class QNetworkCookieJar;
class QWebEngineCookieStore;

namespace quillet {

class BrowserCookieMirror final : public QObject {
    Q_OBJECT
public:
    // Starts mirroring at once, the cookies already stored included.
    BrowserCookieMirror(QWebEngineCookieStore& store, QNetworkCookieJar& jar, QObject* parent = nullptr);

private:
    void added(const QNetworkCookie& cookie);
    void removed(const QNetworkCookie& cookie);

    QNetworkCookieJar& m_jar;
};

} // namespace quillet
