#pragma once
// Proxy bidding: each bidder states a maximum and the site raises the price only as far as
// the second-highest maximum plus one increment, never beyond the highest maximum.
#include "Auction.h"

namespace quillet::sitesim {

enum class BidResult {
    HighBidder, // the bidder now holds the high bid
    Raised, // the high bidder raised their own maximum
    Outbid, // accepted, but another maximum is higher or earlier
    TooLow, // below the minimum (or not above the bidder's own maximum)
    Ended, // placed at or after the end
};

const char* bidResultName(BidResult result);

// Places one bid at site time atMs; refused bids leave the auction untouched.
BidResult placeProxyBid(Auction& auction, const QString& user, Cents maximum, qint64 atMs);

} // namespace quillet::sitesim
