#pragma once
// The head of a GET sent over the program's own connections: the request line
// with the address's encoded path and query, Host, the headers Qt's manager
// sends for a page asked uncompressed, and the cookies given.
#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

namespace quillet {

// The key of a kept connection: scheme, host and port, in lower case.
QString connectionKey(const QUrl& url);

// The Accept-Language value Qt's manager sends for the system's locale.
QByteArray acceptLanguage();

// The request head, or an empty array (and why) when anything in the address
// or a cookie would break the request line or a header.
QByteArray getRequestHead(const QUrl& url, const QList<QNetworkCookie>& cookies, QString* why);

} // namespace quillet
