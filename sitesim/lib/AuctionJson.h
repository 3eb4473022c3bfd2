#pragma once
// Auctions to and from JSON, for the seed file and the control interface.
#include "Auction.h"
#include "AuctionHouse.h"

#include <QJsonObject>

namespace quillet::sitesim {

struct AuctionSpec {
    Auction auction;
    std::vector<PlacedBid> openingBids; // bids already on the auction when it is created
    QString error; // set when the JSON could not be read
};

// Reads an auction description; times given relative to nowMs (site clock).
AuctionSpec auctionFromJson(const QJsonObject& json, qint64 nowMs);
// Creates the auction with its opening bids. Gives the item number, or 0 with error set.
qint64 addAuction(AuctionHouse& house, const AuctionSpec& spec, QString* error);

QJsonObject auctionToJson(const Auction& auction, qint64 nowMs);
QJsonObject bidLogEntryToJson(const BidLogEntry& entry);

} // namespace quillet::sitesim
