/*
 * Copies every cookie the engine's store reports added or removed into the shared jar, giving a
 * pathless cookie the path "/" on both sides so that a removal names the same cookie its insertion
 * made.
 */
#include "browser/ui/BrowserCookieMirror.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QWebEngineCookieStore>

namespace quillet {
namespace {

// The jar matches cookies by name, domain and path: give every cookie a path.
QNetworkCookie normalised(QNetworkCookie cookie)
{
    if (cookie.path().isEmpty())
        cookie.setPath(QStringLiteral("/"));
    return cookie;
}

} // namespace

BrowserCookieMirror::BrowserCookieMirror(QWebEngineCookieStore& store, QNetworkCookieJar& jar, QObject* parent)
    : QObject(parent)
    , m_jar(jar)
{
    connect(&store, &QWebEngineCookieStore::cookieAdded, this, &BrowserCookieMirror::added);
    connect(&store, &QWebEngineCookieStore::cookieRemoved, this, &BrowserCookieMirror::removed);
    // Emits cookieAdded for each cookie already stored, so both connections above must be made
    // first.
    store.loadAllCookies();
}

void BrowserCookieMirror::added(const QNetworkCookie& cookie)
{
    if (cookie.domain().isEmpty())
        return;
    m_jar.insertCookie(normalised(cookie));
}

void BrowserCookieMirror::removed(const QNetworkCookie& cookie)
{
    m_jar.deleteCookie(normalised(cookie));
}

} // namespace quillet
