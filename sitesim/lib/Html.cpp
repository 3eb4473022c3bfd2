/*
 * Builds the site's HTML pieces. framePage wraps a body in the fixed head, header bar and footer,
 * errorPage and itemHref feed into it, and titleSlug turns a title into an address segment.
 */
#include "Html.h"

namespace quillet::sitesim {

QString escapeHtml(const QString& text)
{
    return text.toHtmlEscaped();
}

QString titleSlug(const QString& title)
{
    QString slug;
    // gap records a run of non-letters. A hyphen is written only when a letter follows the run and
    // slug already holds text, so "  Vase,  1950s!" becomes "Vase-1950s" with no leading, doubled
    // or trailing hyphen.
    bool gap = false;
    for (const QChar c : title) {
        if (c.isLetterOrNumber()) {
            if (gap && !slug.isEmpty())
                slug.append(QLatin1Char('-'));
            slug.append(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    // A title with no letters or digits at all gives "Item", so the slug is never empty.
    return slug.isEmpty() ? QStringLiteral("Item") : slug;
}

QString itemHref(qint64 item)
{
    return QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&amp;item=%1").arg(item);
}

QString framePage(const PageFrame& frame, const QString& body)
{
    // The user name is escaped; an empty user shows the sign-in links instead.
    const QString account = frame.user.isEmpty()
        ? QStringLiteral("<a href=\"/ws/eBayISAPI.dll?SignIn\">Sign in</a> or <a href=\"/\">register</a>")
        : QStringLiteral("Hello, %1! (<a href=\"/ws/eBayISAPI.dll?SignOutConfirm\">Sign out</a>)")
              .arg(escapeHtml(frame.user));
    QString page;
    page += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                           "<html>\r\n<head>\r\n"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n");
    page += QStringLiteral("<title>%1</title>\r\n").arg(escapeHtml(frame.title));
    // pageName and script go into the script block as given, so callers must pass ready script
    // text there.
    page += QStringLiteral("<script type=\"text/javascript\">\r\nvar pageName = \"%1\";\r\n%2</script>\r\n")
                .arg(frame.pageName, frame.script);
    page += QStringLiteral("<style type=\"text/css\">body{font-family:Verdana,Arial,sans-serif;font-size:small}"
                           ".hdr{background:#eef3fa;width:100%}.msg{border:1px solid #9c9;background:#efe;"
                           "padding:6px}.err{border:1px solid #c99;background:#fee;padding:6px}</style>\r\n");
    page += QStringLiteral("</head>\r\n<body>\r\n<table class=\"hdr\"><tr><td><a href=\"/\"><b>eBay</b></a></td>"
                           "<td>%1</td><td><a href=\"/search/search.dll?MfcISAPICommand=GetResult&amp;query=\">"
                           "Search</a> | <a href=\"/ws/eBayISAPI.dll?EbayTime\">eBay Time</a></td></tr>"
                           "</table>\r\n")
                .arg(account);
    page += body;
    page += QStringLiteral("\r\n<hr>\r\n<p class=\"ftr\">Copyright &copy; 1995-2007 eBay Inc. All Rights Reserved. "
                           "Designated trademarks and brands are the property of their respective owners.</p>\r\n"
                           "</body>\r\n</html>\r\n");
    return page;
}

QString errorPage(const QString& heading, const QString& message, const QString& user)
{
    // Both texts are escaped here; the title is built from the raw heading because framePage
    // escapes it itself.
    return framePage({ QStringLiteral("eBay - %1").arg(heading), QStringLiteral("PageError"), {}, user },
        QStringLiteral("<h1>%1</h1>\r\n<p class=\"err\">%2</p>\r\n").arg(escapeHtml(heading), escapeHtml(message)));
}

} // namespace quillet::sitesim
