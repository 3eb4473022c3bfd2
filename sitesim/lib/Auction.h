#pragma once
// One auction as the site keeps it.
#include "Money.h"

#include <QString>

#include <vector>

namespace quillet::sitesim {

enum class ItemLayout { Plain, SellerBox };

struct PlacedBid {
    QString user;
    Cents maximum = 0;
    qint64 atMs = 0;
    bool retracted = false; // shown in the bid history, counts for nothing
};

// A competing bidder that places its maximum at a fixed site time.
struct ScriptedBid {
    QString user;
    Cents maximum = 0;
    qint64 atMs = 0;
    bool done = false;
};

struct Auction {
    qint64 item = 0;
    QString title;
    QString seller;
    int category = 99;
    int country = 1; // search codes: 1 United States, 2 Canada, 3 United Kingdom
    int currency = 1; // 1 US dollar, 2 Canadian dollar, 3 pound sterling
    bool picture = true;
    ItemLayout layout = ItemLayout::Plain;
    bool privateBidders = false; // the bid history hides other bidders' names
    Cents startPrice = 100;
    qint64 startMs = 0;
    qint64 endMs = 0;

    // What proxy bidding has made of the bids so far.
    Cents price = 0; // the start price until the first bid
    QString highBidder;
    Cents highMaximum = 0;
    int bidCount = 0;
    std::vector<PlacedBid> history; // accepted bids, in order
    std::vector<ScriptedBid> scripted;

    bool endedAt(qint64 siteMs) const { return siteMs >= endMs; }
    bool hasBidFrom(const QString& user) const;
    // The least a new bidder (not the high bidder) must offer now.
    Cents minimumBid() const;
};

} // namespace quillet::sitesim
