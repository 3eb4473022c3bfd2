/*
 * Builds two kinds of page. The home page shows the auctions and links to the vendor pages inside
 * the shared site frame. The vendor pages are standalone documents with their own doctype, a
 * windows-1252 charset declaration and a fixed footer of links.
 */
#include "Html.h"
#include "Pages.h"
#include "SiteDates.h"

namespace quillet::sitesim {

// Lists every auction passed in, in the order given, with its link, escaped title, item number,
// price and either "ended" or its time left, all inside the shared page frame.
QString homePage(const std::vector<const Auction*>& auctions, const QString& viewer, qint64 nowMs)
{
    QString items;
    for (const Auction* a : auctions)
        items += QStringLiteral("<li><a href=\"%1\">%2</a> (item %3) - %4 - %5</li>\r\n")
                     .arg(itemHref(a->item), escapeHtml(a->title), QString::number(a->item), priceText(a->price),
                         a->endedAt(nowMs) ? QStringLiteral("ended") : timeLeftText(a->endMs - nowMs));
    const QString body
        = QStringLiteral("<h1>Welcome to the auction site simulator</h1>\r\n"
                         "<p>This server plays the auction site and the Quillet Sniper web site for tests and "
                         "rehearsals.</p>\r\n<h2>Auctions</h2>\r\n<ul>\r\n%1</ul>\r\n"
                         "<h2>Quillet Sniper</h2>\r\n<ul><li><a href=\"/download.htm\">Download</a></li>"
                         "<li><a href=\"/tutorials/index.htm\">Online tutorials</a></li>"
                         "<li><a href=\"/member.php\">Contact support</a></li></ul>\r\n")
              .arg(items);
    return framePage({ QStringLiteral("eBay - Welcome"), QStringLiteral("PageHome"), {}, viewer }, body);
}

QString vendorPage(const QString& heading, const QString& text)
{
    // Both %1 markers are filled by the heading, so it appears in the title and in the h1; the
    // heading and text are escaped first.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                          "<title>Quillet Sniper - %1</title></head>\r\n<body>\r\n<h1>%1</h1>\r\n<p>%2</p>\r\n"
                          "<p><a href=\"/download.htm\">Download</a> | <a href=\"/tutorials/index.htm\">Tutorials"
                          "</a> | <a href=\"/member.php\">Support</a></p>\r\n</body></html>\r\n")
        .arg(escapeHtml(heading), escapeHtml(text));
}

} // namespace quillet::sitesim
