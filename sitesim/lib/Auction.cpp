/*
 * Answers two questions from the auction's own fields: whether a user has a bid that still counts,
 * and the least a newcomer must offer.
 */
#include "Auction.h"

namespace quillet::sitesim {

bool Auction::hasBidFrom(const QString& user) const
{
    for (const PlacedBid& b : history)
        if (!b.retracted && b.user.compare(user, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Cents Auction::minimumBid() const
{
    if (bidCount == 0)
        return startPrice;
    return price + bidIncrement(price);
}

} // namespace quillet::sitesim
