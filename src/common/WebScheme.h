#pragma once
// The only addresses the program downloads or hands to a browser: http and https.
#include <QString>
#include <QUrl>

namespace quillet {

// The scheme is http or https, in any letter case.
inline bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace quillet
