/*
 * Owns the auctions by item number, a time-ordered queue of scripted competing bids, and an
 * append-only bid log. Every received bid first runs the scripts due by its own time, so scripted
 * and received bids reach proxy bidding in time order. Each outcome is logged together with the
 * price and high bidder it left.
 */
#include "AuctionHouse.h"

namespace quillet::sitesim {

qint64 AuctionHouse::add(Auction auction)
{
    // A free number is searched for because auctions added with an explicit item may already hold
    // numbers at or above nextItem_.
    if (auction.item == 0) {
        while (auctions_.count(nextItem_) != 0)
            ++nextItem_;
        auction.item = nextItem_++;
    } else if (auctions_.count(auction.item) != 0) {
        // An explicit number that exists already is refused, and nothing is stored or scheduled.
        return 0;
    }
    if (auction.bidCount == 0)
        auction.price = auction.startPrice;
    const qint64 item = auction.item;
    // Only unfinished scripts are queued. The key puts time first, so the set's order is the order
    // they must run in.
    for (std::size_t i = 0; i < auction.scripted.size(); ++i)
        if (!auction.scripted[i].done)
            pendingScripts_.emplace(auction.scripted[i].atMs, item, i);
    auctions_.emplace(item, std::move(auction));
    return item;
}

const Auction* AuctionHouse::find(qint64 item) const
{
    const auto it = auctions_.find(item);
    return it == auctions_.end() ? nullptr : &it->second;
}

std::vector<const Auction*> AuctionHouse::all() const
{
    std::vector<const Auction*> out;
    out.reserve(auctions_.size());
    for (const auto& [item, auction] : auctions_)
        out.push_back(&auction);
    return out;
}

void AuctionHouse::advance(qint64 nowMs)
{
    // A bid run here never adds a script, so the due set is fixed before the first one runs.
    while (!pendingScripts_.empty()) {
        const auto first = pendingScripts_.begin();
        const auto [atMs, item, index] = *first;
        // The set is sorted by time, so the first entry past nowMs means nothing later is due
        // either.
        if (atMs > nowMs)
            break;
        pendingScripts_.erase(first);
        Auction& auction = auctions_.at(item);
        ScriptedBid& script = auction.scripted[index];
        if (script.done)
            continue;
        script.done = true;
        // The bid runs at the script's own time, not at nowMs, so proxy bidding and the log see
        // the scheduled moment.
        const BidResult r = placeProxyBid(auction, script.user, script.maximum, atMs);
        logBid(item, script.user, plainAmount(script.maximum), atMs, QStringLiteral("script"),
            QLatin1String(bidResultName(r)));
    }
}

std::optional<BidResult> AuctionHouse::bid(
    qint64 item, const QString& user, const QString& amountText, qint64 atMs, const QString& source)
{
    // Scripts due at or before atMs run first, so a received bid never overtakes an earlier
    // scripted one.
    advance(atMs);
    const auto it = auctions_.find(item);
    if (it == auctions_.end()) {
        logBid(item, user, amountText, atMs, source, QStringLiteral("unknown_item"));
        return std::nullopt;
    }
    const std::optional<Cents> amount = parseAmount(amountText);
    // Zero and negative amounts are logged as invalid just like unreadable text, and neither
    // reaches proxy bidding.
    if (!amount || *amount <= 0) {
        logBid(item, user, amountText, atMs, source, QStringLiteral("invalid_amount"));
        return std::nullopt;
    }
    const BidResult r = placeProxyBid(it->second, user, *amount, atMs);
    logBid(item, user, amountText, atMs, source, QLatin1String(bidResultName(r)));
    return r;
}

void AuctionHouse::logBid(
    qint64 item, const QString& user, const QString& amount, qint64 atMs, const QString& source, const QString& outcome)
{
    BidLogEntry e;
    // Sequence numbers run 1, 2, 3 in log order; the control interface's since filter compares
    // against them.
    e.seq = qint64(log_.size()) + 1;
    e.atMs = atMs;
    e.item = item;
    e.user = user;
    e.amount = amount;
    e.source = source;
    e.outcome = outcome;
    // For an unknown item, priceAfter stays 0 and highBidderAfter stays empty.
    if (const Auction* a = find(item)) {
        e.priceAfter = a->price;
        e.highBidderAfter = a->highBidder;
    }
    log_.push_back(std::move(e));
}

bool AuctionHouse::moveEnd(qint64 item, qint64 endMs)
{
    const auto found = auctions_.find(item);
    if (found == auctions_.end())
        return false;
    found->second.endMs = endMs;
    return true;
}

} // namespace quillet::sitesim
