/*
 * Builds the site's official-time page: the site clock's current time as text plus the full name
 * of its Pacific zone at that moment, wrapped in the shared page frame for the given viewer.
 */
#include "Html.h"
#include "Pages.h"
#include "SiteDates.h"

namespace quillet::sitesim {

QString officialTimePage(qint64 nowMs, const QString& viewer)
{
    const QString body = QStringLiteral("<h1>eBay Official Time</h1>\r\n<p>The official eBay Time is now:</p>\r\n"
                                        "<p><b>%1</b><br>\r\n%2</p>\r\n"
                                        "<p>All times on the site are shown in Pacific time.</p>\r\n")
                             .arg(officialTimeText(nowMs), pacificZoneFullName(siteDateTime(nowMs)));
    return framePage({ QStringLiteral("eBay Official Time"), QStringLiteral("PageEbayTime"), {}, viewer }, body);
}

} // namespace quillet::sitesim
