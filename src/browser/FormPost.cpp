#include "browser/FormPost.h"

#include "common/WebScheme.h"

namespace quillet {

namespace {

bool sameSite(const QUrl& a, const QUrl& b)
{
    const int defaultPort = a.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme() == b.scheme() && !a.host().isEmpty() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort) == b.port(defaultPort);
}

// What URLSearchParams writes: letters, digits, *-._ and %XX escapes, '+'
// for blanks, '=' and '&' between names and values.
bool isUrlEncoded(const QString& body)
{
    for (const QChar c : body) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '*'
            || u == '-' || u == '.' || u == '_' || u == '%' || u == '+' || u == '=' || u == '&';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

std::optional<FormPost> plainFormPost(const QVariantMap& read, const QUrl& page)
{
    if (read.isEmpty() || !page.isValid() || !isWebScheme(page))
        return std::nullopt;
    // The page's text, every value of it: checked like any outside input.
    const QString method = read.value(QStringLiteral("method")).toString();
    const QString enctype = read.value(QStringLiteral("enctype")).toString();
    const QString target = read.value(QStringLiteral("target")).toString().toLower();
    const QString body = read.value(QStringLiteral("body")).toString();
    if (method != QLatin1String("post") || enctype != QLatin1String("application/x-www-form-urlencoded"))
        return std::nullopt;
    // Into the page's own window only: a named frame or window gets its own load.
    if (!target.isEmpty() && target != QLatin1String("_self") && target != QLatin1String("_top")
        && target != QLatin1String("_parent"))
        return std::nullopt;
    if (!read.value(QStringLiteral("plainFields")).toBool() || read.value(QStringLiteral("lineBreaks")).toBool())
        return std::nullopt;
    // URLSearchParams writes UTF-8; the page's submission uses the page's
    // encoding, which differs from UTF-8 beyond ASCII.
    if (!read.value(QStringLiteral("asciiFields")).toBool()) {
        const bool utf8
            = read.value(QStringLiteral("charset")).toString().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive)
            == 0;
        if (!utf8 || !read.value(QStringLiteral("acceptCharset")).toString().trimmed().isEmpty())
            return std::nullopt;
    }
    if (!isUrlEncoded(body))
        return std::nullopt;
    const QUrl action(read.value(QStringLiteral("action")).toString(), QUrl::StrictMode);
    if (!action.isValid() || action.isRelative() || !isWebScheme(action) || !action.userInfo().isEmpty()
        || !sameSite(action, page))
        return std::nullopt;
    FormPost post;
    post.page = page;
    post.action = action;
    post.body = body.toLatin1();
    return post;
}

} // namespace quillet
