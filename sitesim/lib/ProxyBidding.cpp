/*
 * Applies one proxy bid to an auction by comparing the new maximum with the current high maximum,
 * then sets price, high bidder and maximum, appends the bid to the history and reports the
 * outcome. It also gives each outcome a fixed text name.
 */
#include "ProxyBidding.h"

#include <algorithm>

namespace quillet::sitesim {

const char* bidResultName(BidResult result)
{
    switch (result) {
    case BidResult::HighBidder:
        return "high_bidder";
    case BidResult::Raised:
        return "raised";
    case BidResult::Outbid:
        return "outbid";
    case BidResult::TooLow:
        return "too_low";
    case BidResult::Ended:
        return "ended";
    }
    // Reached only when result holds a value outside the listed enumerators.
    return "unknown";
}

BidResult placeProxyBid(Auction& a, const QString& user, Cents maximum, qint64 atMs)
{
    // The end check runs first, so a late bid is refused as Ended even when it would also be too
    // low.
    if (a.endedAt(atMs))
        return BidResult::Ended;

    BidResult result;
    if (a.bidCount == 0) {
        // The first bid opens the price at the start price, not at the maximum: a 50.00 maximum on
        // a 10.00 start leaves the price at 10.00.
        if (maximum < a.startPrice)
            return BidResult::TooLow;
        a.price = a.startPrice;
        a.highBidder = user;
        a.highMaximum = maximum;
        result = BidResult::HighBidder;
    } else if (a.highBidder.compare(user, Qt::CaseInsensitive) == 0) {
        if (maximum <= a.highMaximum)
            return BidResult::TooLow;
        a.highMaximum = maximum; // the price stays where the others left it
        result = BidResult::Raised;
    } else {
        if (maximum < a.minimumBid())
            return BidResult::TooLow;
        if (maximum > a.highMaximum) {
            // The new leader pays one increment over the old maximum, but never more than its own
            // maximum, so a maximum just above the old one becomes the price.
            a.price = std::min(maximum, a.highMaximum + bidIncrement(a.highMaximum));
            a.highBidder = user;
            a.highMaximum = maximum;
            result = BidResult::HighBidder;
        } else {
            // Equal maxima: the earlier bid wins.
            a.price = std::min(a.highMaximum, maximum + bidIncrement(maximum));
            result = BidResult::Outbid;
        }
    }
    // Only accepted bids get here, so refused bids are never counted or kept, while Outbid bids
    // are.
    ++a.bidCount;
    a.history.push_back({ user, maximum, atMs });
    return result;
}

} // namespace quillet::sitesim
