/*
 * Builds what the program's own HTTP connections send or key on: the key under which a connection
 * is kept, the Accept-Language value and the text of a GET request head. The head is assembled
 * only after the path, query and host are checked to be visible ASCII. Cookies are then filtered
 * one by one, so no line break or control byte from the address or a cookie reaches the head.
 */
#include "retrieval/HttpGetRequest.h"

#include <QLocale>

#include <algorithm>

namespace quillet {

namespace {

// Visible ASCII only: no blank, no control byte, no line break.
bool isVisibleAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
}

bool isHeaderValueSafe(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 0x20 && u != 0x7F) || c == '\t';
    });
}

} // namespace

QString connectionKey(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QLatin1String("://") + url.host(QUrl::FullyEncoded).toLower() + QLatin1Char(':')
        + QString::number(port);
}

QByteArray acceptLanguage()
{
    QString locale = QLocale::system().name();
    if (locale == QLatin1String("C"))
        return "en,*";
    // QLocale names use an underscore, the header a hyphen. A non-English locale gets English as
    // first fallback: de_DE gives "de-DE,en,*", en_GB gives "en-GB,*".
    locale.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (locale.startsWith(QLatin1String("en-")))
        return locale.toLatin1() + ",*";
    return locale.toLatin1() + ",en,*";
}

QByteArray getRequestHead(const QUrl& url, const QList<QNetworkCookie>& cookies, QString* why)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal contains colons and must be bracketed in Host.
    if (host.contains(':'))
        host = '[' + host + ']';
    // The port goes into Host only when the address names one, even if it is the default.
    if (url.port() >= 0)
        host += ':' + QByteArray::number(url.port());
    if (!target.startsWith('/') || !isVisibleAscii(target) || host.isEmpty() || !isVisibleAscii(host)) {
        if (why)
            *why = QStringLiteral("The address cannot be sent as it is: %1").arg(url.toDisplayString());
        return {};
    }

    QByteArray head;
    head.reserve(256 + target.size());
    head += "GET " + target + " HTTP/1.1\r\nHost: " + host
        + "\r\nAccept-Encoding: identity\r\nConnection: keep-alive\r\nAccept-Language: " + acceptLanguage()
        + "\r\nUser-Agent: Mozilla/5.0\r\n";
    QByteArray cookieLine;
    for (const QNetworkCookie& cookie : cookies) {
        const QByteArray pair = cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        // A cookie that would break the header is left out, not sent in part.
        if (pair.isEmpty() || !isHeaderValueSafe(pair) || pair.contains(';'))
            continue;
        if (!cookieLine.isEmpty())
            cookieLine += "; ";
        cookieLine += pair;
    }
    if (!cookieLine.isEmpty())
        head += "Cookie: " + cookieLine + "\r\n";
    head += "\r\n";
    return head;
}

} // namespace quillet
