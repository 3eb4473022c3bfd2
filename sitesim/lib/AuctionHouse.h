#pragma once
// All auctions of the site, the competing bidders' scripts and the bid log.
// Not thread-safe: the owner (Site) serialises access.
#include "Auction.h"
#include "ProxyBidding.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace quillet::sitesim {

struct BidLogEntry {
    qint64 seq = 0;
    qint64 atMs = 0; // site clock at receipt
    qint64 item = 0;
    QString user;
    QString amount; // as the bidder sent it
    QString source; // "web", "script", "seed", "control"
    QString outcome; // a bidResultName(), "unknown_item" or "invalid_amount"
    Cents priceAfter = 0;
    QString highBidderAfter;
};

class AuctionHouse final {
public:
    // Adds the auction; item 0 takes the next free number. Gives the item number, or 0
    // when the number is taken.
    qint64 add(Auction auction);
    const Auction* find(qint64 item) const;
    std::vector<const Auction*> all() const;

    // Runs every scripted bid due at or before nowMs, each at its own scheduled time.
    // Costs only the bids that are due, however many auctions there are.
    void advance(qint64 nowMs);
    // Places a bid as received at atMs, after any scripted bid due before it.
    // amountText is parsed here so that a malformed amount is logged too.
    std::optional<BidResult> bid(
        qint64 item, const QString& user, const QString& amountText, qint64 atMs, const QString& source);

    // The auction now ends at endMs (sellers may end early, the site may extend);
    // false for an unknown item. Scripted bids keep their times.
    bool moveEnd(qint64 item, qint64 endMs);

    const std::vector<BidLogEntry>& bidLog() const { return log_; }

private:
    void logBid(qint64 item, const QString& user, const QString& amount, qint64 atMs, const QString& source,
        const QString& outcome);

    std::map<qint64, Auction> auctions_;
    // Scripted bids not yet run, by (time, item, index in the auction's script) so that
    // advance touches only what is due, in the order a full walk would give.
    std::set<std::tuple<qint64, qint64, std::size_t>> pendingScripts_;
    std::vector<BidLogEntry> log_;
    qint64 nextItem_ = 110000000001;
};

} // namespace quillet::sitesim
