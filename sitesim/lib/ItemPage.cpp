// The item page, in the two layouts the site used. Which words appear, and in which
// order, is what a reader of the page keys on: the price after the first "bid:", the
// bidder messages, "Time left:" (plain layout) or "End time:" with the time left in bold
// (seller box layout), "History:", "High bidder:" / "Winning bidder:" with a userid link,
// and the end date before the zone word.
#include "Html.h"
#include "Pages.h"
#include "SiteDates.h"

#include <QUrl>

#include <algorithm>
#include <vector>

namespace quillet::sitesim {

namespace {

QString feedbackLink(const QString& user, qint64 item)
{
    // The user goes into the query percent-encoded and into the link text HTML-escaped, so odd
    // characters survive in both places.
    return QStringLiteral("<a href=\"/ws/eBayISAPI.dll?ViewFeedback2&amp;userid=%1&amp;iid=%2\">%3</a>")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(user)), QString::number(item), escapeHtml(user));
}

QString sellerLink(const QString& seller)
{
    return QStringLiteral("<a href=\"/ws/eBayISAPI.dll?ViewFeedback2&amp;seller=%1\">%2</a>")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(seller)), escapeHtml(seller));
}

// row inserts label and cell as given, so callers escape whatever needs it.
QString row(const QString& label, const QString& cell)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\r\n").arg(label, cell);
}

QString historyCell(const Auction& a)
{
    // One bid gives "1 bid"; any other count, zero included, gives "N bids".
    return QStringLiteral("<a href=\"/aw-cgi/eBayISAPI.dll?ViewBids&amp;item=%1\">%2 %3</a>")
        .arg(a.item)
        .arg(a.bidCount)
        .arg(a.bidCount == 1 ? QStringLiteral("bid") : QStringLiteral("bids"));
}

// A private listing shows other bidders by the first and last letter of their name.
QString privateBidderName(const QString& user)
{
    // Names shorter than two letters are masked whole; "alice" shows as "a***e".
    if (user.size() < 2)
        return QStringLiteral("*****");
    return user.left(1) + QStringLiteral("***") + user.right(1);
}

} // namespace

QString itemPage(const Auction& a, const QString& viewer, qint64 nowMs)
{
    // The viewer's standing is worked out only while the listing is open. viewerHigh holds when
    // the viewer matches the high bidder ignoring case, and viewerOutbid when the viewer has bid
    // but is not high. After the end both are false and the page shows the public view.
    const bool ended = a.endedAt(nowMs);
    const bool viewerHigh = !ended && !viewer.isEmpty() && a.highBidder.compare(viewer, Qt::CaseInsensitive) == 0;
    const bool viewerOutbid = !ended && !viewerHigh && !viewer.isEmpty() && a.hasBidFrom(viewer);
    const bool bidderView = viewerHigh || viewerOutbid;
    const bool sellerBox = a.layout == ItemLayout::SellerBox;
    const QString endText = itemDateText(a.endMs);
    // timeLeftText gets the signed gap to the end, which is negative after it, but that text is
    // shown only while the listing is open.
    const QString timeLeft = timeLeftText(a.endMs - nowMs);

    QString body;
    body += QStringLiteral("<h1 class=\"vi-title\">%1</h1>\r\n<p>Item number: %2</p>\r\n")
                .arg(escapeHtml(a.title), QString::number(a.item));
    if (ended) {
        // Congratulations need at least one bid and a high bidder equal to the viewer, so a
        // listing that ended without bids congratulates nobody.
        body += QStringLiteral("<p class=\"msg\"><b>Bidding has ended for this item.</b>%1</p>\r\n")
                    .arg(!viewer.isEmpty() && a.bidCount > 0 && a.highBidder.compare(viewer, Qt::CaseInsensitive) == 0
                            ? QStringLiteral(" Congratulations, you won this item.")
                            : QString());
    } else if (viewerHigh) {
        body += QStringLiteral("<div class=\"msg\"><b>You are the current high bidder</b> on this item. "
                               "Keep an eye on it until the listing ends.</div>\r\n");
    } else if (viewerOutbid) {
        body += QStringLiteral("<div class=\"err\"><b>You have been outbid.</b> Another bidder has placed a "
                               "higher maximum. You can still bid again.</div>\r\n");
    }

    body += QStringLiteral("<table class=\"vi-bid\" cellpadding=\"2\">\r\n");
    // Price: bold for the general public; plain table cells once the viewer is a bidder.
    const QString priceLabel = a.bidCount == 0 ? QStringLiteral("Starting bid:")
        : ended                                ? QStringLiteral("Winning bid:")
                                               : QStringLiteral("Current bid:");
    // The high bidder also sees their own maximum next to the price.
    if (viewerHigh)
        body += QStringLiteral("<tr><td>%1</td><td>%2 <span class=\"vi-mx\">(Your maximum: %3)</span></td></tr>\r\n")
                    .arg(priceLabel, priceText(a.price), priceText(a.highMaximum));
    else if (viewerOutbid)
        body += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\r\n").arg(priceLabel, priceText(a.price));
    else
        body += row(priceLabel, QStringLiteral("<b>%1</b>").arg(priceText(a.price)));

    // Ended listings show only the end date. The seller box layout puts the time left in bold
    // before the end date in one row. The plain layout gives separate "Time left:" and "End time:"
    // rows, with the time left bold only for non-bidders.
    if (ended) {
        body += row(QStringLiteral("Ended:"), endText);
    } else if (sellerBox) {
        body += row(QStringLiteral("End time:"),
            QStringLiteral("<b><span class=\"vi-tm-left\">%1</span></b> <span class=\"vi-end\">(%2)</span>")
                .arg(timeLeft, endText));
    } else {
        if (bidderView)
            body += QStringLiteral("<tr><td>Time left:</td><td>%1</td></tr>\r\n").arg(timeLeft);
        else
            body += row(QStringLiteral("Time left:"), QStringLiteral("<b>%1</b>").arg(timeLeft));
        body += row(QStringLiteral("End time:"), endText);
    }
    body += row(QStringLiteral("Start time:"), itemDateText(a.startMs));
    body += row(QStringLiteral("History:"), historyCell(a));
    // With no bids the bidder cell shows "--" instead of a userid link.
    if (a.bidCount > 0)
        body += row(ended ? QStringLiteral("Winning bidder:") : QStringLiteral("High bidder:"),
            feedbackLink(a.highBidder, a.item));
    else
        body += row(ended ? QStringLiteral("Winning bidder:") : QStringLiteral("High bidder:"), QStringLiteral("--"));
    body += QStringLiteral("</table>\r\n");

    // The bid form appears only while the listing is open; it submits through MakeBid with a
    // quantity of one.
    if (!ended) {
        body += QStringLiteral("<form name=\"BidForm\" method=\"get\" action=\"/ws/eBayISAPI.dll\">\r\n"
                               "<input type=\"hidden\" name=\"MfcISAPICommand\" value=\"MakeBid\">\r\n"
                               "<input type=\"hidden\" name=\"item\" value=\"%1\">\r\n"
                               "<input type=\"hidden\" name=\"quant\" value=\"1\">\r\n"
                               "<input type=\"hidden\" name=\"user\" value=\"%2\">\r\n"
                               "<p>Your maximum: US $<input type=\"text\" name=\"maxbid\" size=\"10\"> "
                               "(Enter %3 or more) <input type=\"submit\" value=\"Place Bid &gt;\"></p>\r\n</form>\r\n")
                    .arg(QString::number(a.item), escapeHtml(viewer),
                        priceText(viewerHigh ? a.highMaximum + 1 : a.minimumBid()));
    }

    // The description repeats the title and seller, both escaped, in both layouts.
    body += QStringLiteral("<h2>Description</h2>\r\n<p>%1. Offered by %2. Payment within seven days; "
                           "shipping at cost.</p>\r\n")
                .arg(escapeHtml(a.title), escapeHtml(a.seller));
    if (sellerBox)
        body += QStringLiteral("<div class=\"vi-seller\"><h3>Meet the seller</h3>\r\n<p>Seller: %1 (212)</p>\r\n"
                               "<p>Positive feedback: 99.6%</p>\r\n<p>Member since Mar-12-01 in United States</p>"
                               "</div>\r\n")
                    .arg(sellerLink(a.seller));
    else
        body += QStringLiteral("<p>Seller information: %1 (212)</p>\r\n").arg(sellerLink(a.seller));

    // The script line carries the site's long item address, e.g.
    // "Blue-Glass-Vase-1950s_W0QQitemZ42QQcmdZViewItem" for item 42.
    const QString surl
        = QStringLiteral("var cfg = {};\r\ncfg.surl='http://cgi.ebay.com/%1_W0QQitemZ%2QQcmdZViewItem';\r\n")
              .arg(titleSlug(a.title))
              .arg(a.item);
    // The raw title is passed because framePage escapes it.
    return framePage({ QStringLiteral("eBay: %1 (item %2)").arg(a.title, QString::number(a.item)),
                         QStringLiteral("PageViewItem"), surl, viewer },
        body);
}

QString bidHistoryPage(const Auction& a, const QString& viewer, qint64 nowMs)
{
    // Newest first, as the site lists them. The high bidder's standing bid shows the price it
    // holds, every other bid its maximum: the page's amounts are the price steps.
    std::vector<const PlacedBid*> bids;
    // The vector holds pointers into a.history, so the auction must stay unchanged while the page
    // is built.
    for (const PlacedBid& b : a.history)
        bids.push_back(&b);
    // stable_sort keeps bids with equal times in their history order.
    std::stable_sort(
        bids.begin(), bids.end(), [](const PlacedBid* x, const PlacedBid* y) { return x->atMs > y->atMs; });
    bool standingShown = false;
    QString rows;
    for (const PlacedBid* b : bids) {
        const bool own = !viewer.isEmpty() && b->user.compare(viewer, Qt::CaseInsensitive) == 0;
        // On a private listing every name but the viewer's own is masked.
        const QString shownUser = !a.privateBidders || own ? b->user : privateBidderName(b->user);
        // Only the first matching row in newest-first order is the standing bid: it is not
        // retracted, comes from the high bidder (compared case-sensitively here) and sits at the
        // high maximum. With a maximum of 5000 and a price of 3050, that row shows US $30.50,
        // while older bids at the same maximum show US $50.00.
        const bool standing = !b->retracted && !standingShown && b->user == a.highBidder && b->maximum == a.highMaximum;
        standingShown = standingShown || standing;
        const QString amount = priceText(standing ? a.price : b->maximum);
        // Retracted bids stay listed, struck through, at their maximum.
        if (b->retracted)
            rows += QStringLiteral(
                "<tr class=\"retracted\"><td>%1</td><td><s>%2</s> (retracted)</td><td>%3</td></tr>\r\n")
                        .arg(escapeHtml(shownUser), amount, itemDateText(b->atMs));
        else
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\r\n")
                        .arg(escapeHtml(shownUser), amount, itemDateText(b->atMs));
    }
    const QString body
        = QStringLiteral("<h1>Bid History</h1>\r\n<p>%1 (<a href=\"%2\">item %3</a>)</p>\r\n<p>%4</p>\r\n"
                         "<table><tr><th>User ID</th><th>Bid Amount</th><th>Date of bid</th></tr>\r\n%5</table>\r\n")
              .arg(escapeHtml(a.title), itemHref(a.item), QString::number(a.item),
                  a.endedAt(nowMs) ? QStringLiteral("Listing has ended.") : QStringLiteral("Listing is open."), rows);
    return framePage({ QStringLiteral("eBay Bid History"), QStringLiteral("PageViewBids"), {}, viewer }, body);
}

} // namespace quillet::sitesim
