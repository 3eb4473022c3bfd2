// Result list in the site's old style: each item's title link, and for items with a
// picture a second link to the same address right after it. Every other link on the page
// is relative, so only item links start with the item server's address.
#include "Html.h"
#include "Pages.h"
#include "SiteDates.h"

namespace quillet::sitesim {

QString searchResultPage(const QString& queryText, const std::vector<const Auction*>& found, const QString& itemBase,
    const QString& viewer, qint64 nowMs)
{
    QString rows;
    for (const Auction* a : found) {
        const QString href = QStringLiteral("%1/%2_W0QQitemZ%3QQcategoryZ%4QQcmdZViewItem")
                                 .arg(escapeHtml(itemBase), titleSlug(a->title), QString::number(a->item),
                                     QString::number(a->category));
        QString picture = QStringLiteral("&nbsp;");
        if (a->picture)
            picture = QStringLiteral("<a href=\"%1\"><img src=\"/pict/%2.jpg\" width=\"64\" height=\"48\" "
                                     "border=\"0\" alt=\"\"></a>")
                          .arg(href, QString::number(a->item));
        rows += QStringLiteral("<tr><td class=\"ttl\"><a href=\"%1\">%2</a></td><td class=\"pic\">%3</td>"
                               "<td class=\"prc\">%4</td><td class=\"bids\">%5</td><td class=\"time\">%6</td>"
                               "</tr>\r\n")
                    .arg(href, escapeHtml(a->title), picture, priceText(a->price), QString::number(a->bidCount),
                        timeLeftText(a->endMs - nowMs));
    }
    const QString count = QStringLiteral("<p class=\"count\"><b>%1</b> items found for <b>%2</b></p>\r\n")
                              .arg(QString::number(found.size()), escapeHtml(queryText));
    const QString table = found.empty()
        ? QStringLiteral("<p>No items match your search. Try fewer or different words.</p>\r\n")
        : QStringLiteral("<table class=\"results\" cellpadding=\"3\">\r\n<tr><th>Item Title</th><th>Picture</th>"
                         "<th>Price</th><th>Bids</th><th>Time Left</th></tr>\r\n%1</table>\r\n")
              .arg(rows);
    return framePage(
        { QStringLiteral("eBay Search: %1").arg(queryText), QStringLiteral("PageSearchResults"), {}, viewer },
        QStringLiteral("<h1>Search results</h1>\r\n") + count + table);
}

} // namespace quillet::sitesim
