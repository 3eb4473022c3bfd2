/*
 * Decides whether a sign-in form may send the password: both the page and the form's target must
 * be https, or http to a loopback host. The target is resolved from the form action the way a
 * browser would, and signInRefusalText turns a refusal into a message that names the scheme at
 * fault.
 */
#include "bidding/SecureSignIn.h"

#include <QHostAddress>

namespace quillet {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QString bare = host;
    // A bracketed IPv6 host such as "[::1]" loses its brackets so that QHostAddress can parse it.
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    QHostAddress address;
    if (bare.isEmpty() || !address.setAddress(bare))
        return false;
    if (address.isLoopback())
        return true;
    // ::ffff:127.0.0.1 is the IPv4 loopback too.
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    // Any 127.x.x.x address mapped into IPv6 counts; a plain IPv4 loopback has already been
    // accepted by isLoopback.
    return mapped && (v4 >> 24) == 127;
}

bool isSecureAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

QUrl formTarget(const QUrl& page, const QString& action, const QUrl& documentBase)
{
    // A browser drops surrounding blanks and controls and every tab and line
    // break, and reads a backslash as a slash in web addresses.
    QString cleaned;
    for (const QChar c : action.trimmed()) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        cleaned += c == QLatin1Char('\\') ? QLatin1Char('/') : c;
    }
    if (cleaned.isEmpty())
        return page;
    // A valid, non-empty document base takes precedence over the page's address when a relative
    // action is resolved.
    const QUrl base = documentBase.isValid() && !documentBase.isEmpty() ? documentBase : page;
    return base.resolved(QUrl(cleaned, QUrl::TolerantMode));
}

SignInSafety judgeSignIn(const QUrl& page, const QString& formAction, const QUrl& documentBase)
{
    if (!isSecureAddress(page))
        return SignInSafety::PageNotSecure;
    if (!isSecureAddress(formTarget(page, formAction, documentBase)))
        return SignInSafety::TargetNotSecure;
    return SignInSafety::Secure;
}

QString signInRefusalText(SignInSafety safety, const QUrl& page, const QUrl& target)
{
    const auto schemeOf = [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        return scheme.isEmpty() ? QStringLiteral("no web address") : scheme;
    };
    switch (safety) {
    case SignInSafety::Secure:
        break;
    case SignInSafety::PageNotSecure:
        return QStringLiteral("The site's sign-in page is not secure (%1); your password was not sent.")
            .arg(schemeOf(page));
    case SignInSafety::TargetNotSecure:
        return QStringLiteral(
            "The site's sign-in form sends to an address that is not secure (%1); your password was not sent.")
            .arg(schemeOf(target));
    }
    // Secure has no refusal text, so it ends here with an empty string.
    return {};
}

} // namespace quillet
