/*
 * Builds the bid review and bid result pages inside the site frame. bidReviewPage only checks a
 * proposed maximum; when it passes, it shows a confirmation form that posts the item, the amount
 * and the form key back, and it places nothing. bidResultPage words the outcome proxy bidding
 * reported, reading price and maximum from the auction after the bid. Both pages share the same
 * least-amount rule.
 */
#include "Html.h"
#include "Pages.h"

namespace quillet::sitesim {

namespace {

// The title is HTML-escaped; the item number is digits only and goes in as is.
QString itemLine(const Auction& a)
{
    return QStringLiteral("<p>Item: <a href=\"%1\">%2</a> (item %3)</p>\r\n")
        .arg(itemHref(a.item), escapeHtml(a.title), QString::number(a.item));
}

QString bidPage(const QString& title, const QString& viewer, const QString& body)
{
    return framePage({ title, QStringLiteral("PageMakeBid"), {}, viewer }, body);
}

} // namespace

QString bidReviewPage(
    const Auction& a, const QString& viewer, const QString& maxbid, const QString& formKey, qint64 nowMs)
{
    // Checks run in a fixed order: an ended auction is reported before the amount is read, and an
    // unreadable amount before it is compared.
    if (a.endedAt(nowMs))
        return bidPage(QStringLiteral("eBay - Bidding Has Ended"), viewer,
            QStringLiteral("<h1>Bidding has ended</h1>\r\n%1<p class=\"err\">Bidding has ended on this "
                           "item. Your bid was not placed.</p>\r\n")
                .arg(itemLine(a)));
    const std::optional<Cents> amount = parseAmount(maxbid);
    if (!amount || *amount <= 0)
        return bidPage(QStringLiteral("eBay - Invalid Bid"), viewer,
            QStringLiteral("<h1>Invalid bid amount</h1>\r\n%1<p class=\"err\">Please enter a valid "
                           "amount, such as 10.50.</p>\r\n")
                .arg(itemLine(a)));
    // The high bidder may only raise their own maximum, so their floor is highMaximum + 1 rather
    // than minimumBid. With highMaximum 2500 the least is 2501, whatever the current price.
    // Everyone else needs minimumBid, which is the start price until the first bid.
    const bool isHigh = a.bidCount > 0 && a.highBidder.compare(viewer, Qt::CaseInsensitive) == 0;
    const Cents least = isHigh ? a.highMaximum + 1 : a.minimumBid();
    if (*amount < least)
        return bidPage(QStringLiteral("eBay - Bid Too Low"), viewer,
            QStringLiteral("<h1>Your bid is too low</h1>\r\n%1<p class=\"err\">Your maximum must be at "
                           "least %2. Current price: %3.</p>\r\n")
                .arg(itemLine(a), priceText(least), priceText(a.price)));

    // The hidden maxbid holds the parsed amount as plainAmount text, so what is posted on confirm
    // is the normalised amount rather than the typed text. It and the form key are escaped because
    // both go into attribute values.
    const QString body
        = QStringLiteral("<h1>Review and Confirm Bid</h1>\r\n%1"
                         "<p>Current price: %2</p>\r\n<p>Your maximum: <b>%3</b></p>\r\n"
                         "<p>By clicking Confirm Bid you commit to buy this item from the seller if you are the "
                         "winning bidder.</p>\r\n"
                         "<form name=\"PlaceBid\" id=\"PlaceBid\" method=\"post\" action=\"/ws/eBayISAPI.dll\">\r\n"
                         "<input type=\"hidden\" name=\"MfcISAPICommand\" value=\"MakeBid\">\r\n"
                         "<input type=\"hidden\" name=\"mode\" value=\"1\">\r\n"
                         "<input type=\"hidden\" name=\"item\" value=\"%4\">\r\n"
                         "<input type=\"hidden\" name=\"maxbid\" value=\"%5\">\r\n"
                         "<input type=\"hidden\" name=\"quant\" value=\"1\">\r\n"
                         "<input type=\"hidden\" name=\"key\" value=\"%6\">\r\n"
                         "<p><input type=\"submit\" value=\"Confirm Bid\"></p>\r\n</form>\r\n")
              .arg(itemLine(a), priceText(a.price), priceText(*amount), QString::number(a.item),
                  escapeHtml(plainAmount(*amount)), escapeHtml(formKey));
    return bidPage(QStringLiteral("eBay - Review and Confirm Bid"), viewer, body);
}

// maxbid appears only in the too-low message, escaped and exactly as the bidder typed it.
QString bidResultPage(const Auction& a, const QString& viewer, const QString& maxbid, BidResult result)
{
    QString heading;
    QString message;
    switch (result) {
    case BidResult::HighBidder:
        heading = QStringLiteral("Bid Confirmation");
        message = QStringLiteral("<div class=\"msg\"><b>You are the current high bidder</b>. Current price: %1.</div>")
                      .arg(priceText(a.price));
        break;
    // highMaximum here is the bidder's own new maximum, since Raised means they stay high bidder.
    case BidResult::Raised:
        heading = QStringLiteral("Bid Confirmation");
        message = QStringLiteral("<div class=\"msg\"><b>You are the current high bidder</b>. Your maximum was "
                                 "raised to %1. Current price: %2.</div>")
                      .arg(priceText(a.highMaximum), priceText(a.price));
        break;
    // Outbid keeps the confirmation heading; only the message and its err class set it apart from
    // the success cases.
    case BidResult::Outbid:
        heading = QStringLiteral("Bid Confirmation");
        message = QStringLiteral("<div class=\"err\"><b>You have been outbid</b> by another bidder's maximum. "
                                 "Current price: %1.</div>")
                      .arg(priceText(a.price));
        break;
    // The floor is worked out as in bidReviewPage, from the auction state left after the refused
    // bid.
    case BidResult::TooLow:
        heading = QStringLiteral("Your bid is too low");
        message = QStringLiteral("<p class=\"err\">Your bid of %1 is too low. Your maximum must be at least %2."
                                 "</p>")
                      .arg(escapeHtml(maxbid),
                          priceText(a.highBidder.compare(viewer, Qt::CaseInsensitive) == 0 && a.bidCount > 0
                                  ? a.highMaximum + 1
                                  : a.minimumBid()));
        break;
    case BidResult::Ended:
        heading = QStringLiteral("Bidding has ended");
        message = QStringLiteral("<p class=\"err\">Bidding has ended on this item. Your bid was not placed.</p>");
        break;
    }
    // The heading is used twice: in the page title after the prefix and as the h1.
    return bidPage(QStringLiteral("eBay - %1").arg(heading), viewer,
        QStringLiteral("<h1>%1</h1>\r\n%2%3\r\n").arg(heading, itemLine(a), message));
}

} // namespace quillet::sitesim
