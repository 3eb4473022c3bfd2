/*
 * Builds an item page from fixed markup in which only the high bidder and the end time vary. The
 * bidder appears both in the link's userid and as the link text. The end time is formatted in the
 * C locale, for example "Jan-15-07 18:30:00", and followed by " PST".
 */
#include "support/ItemPages.h"

#include <QLocale>

namespace quillet::test {

QByteArray itemPage(const QDateTime& end, const QString& highBidder)
{
    const QByteArray bidder = highBidder.toLatin1();
    return "<html><table><tr><td>Current bid:</td><td><b>US $5.00</b></td></tr>"
           "<tr><td>History:</td><td><a href=\"x?ViewBids&amp;item=1\">2 bids</a></td></tr>"
           "<tr><td>High bidder:</td><td><a href=\"x?userid="
        + bidder + "&amp;i=1\">" + bidder
        + "</a></td></tr><tr><td>Time left:</td><td><b>1 day</b></td></tr><tr><td>End time:</td><td>"
        + QLocale::c().toString(end, QStringLiteral("MMM-dd-yy hh:mm:ss")).toLatin1() + " PST</td></tr></table></html>";
}

} // namespace quillet::test
