#pragma once
// Reads the site's bid history page: who bid, how much (when the page shows it), when,
// and which bids were retracted.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace quillet {

struct SiteBid {
    QString bidder; // as the site shows it (private bidders as shown)
    std::optional<qint64> amountCents; // none when the page does not show the amount
    QString amountText; // as shown, e.g. "US $39.00"
    QDateTime time; // the site's time of the bid; invalid when unreadable
    bool retracted = false;

    bool operator==(const SiteBid&) const = default;
};

struct BidHistory {
    bool isBidHistoryPage = false; // the page read as a bid history page at all
    bool ended = false; // the page says the listing has ended
    QList<SiteBid> bids; // oldest first
};

// html: the page as text (decoded). Never throws; reads at most kMaxSiteBids rows.
BidHistory readBidHistoryPage(const QString& html);

// An amount as a site prints it: "US $1,234.56", "$39", "EUR 5,00", "1.234,56 EUR".
// None when the text holds no amount or one past a billion.
std::optional<qint64> readSiteAmount(const QString& text);

inline constexpr qsizetype kMaxSiteBids = 5000;

} // namespace quillet
