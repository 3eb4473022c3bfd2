#pragma once
// The result of an ended auction the program bid on, judged from the ended
// item page and the site's bid history, and said in words.
#include "bidding/BidOutcome.h"
#include "site/BidHistoryPage.h"
#include "site/ItemPage.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace quillet {

struct AuctionEndFacts {
    ItemPageFields item; // the item page read after the end
    std::optional<QDateTime> end; // the auction's end on the site's clock
    std::optional<BidHistory> history; // none when it was not (or could not be) read
    QString user; // the bidder the program signs in as
    QString maximum; // the user's maximum as typed
    QDateTime sentAt; // when the confirmation left, on the site's clock; invalid when unknown
};

// True when the item page shows the auction ended.
bool itemPageShowsEnd(const ItemPageFields& item);

AuctionEnd judgeAuctionEnd(const AuctionEndFacts& facts);

// "US $45.00" for the maximum "45", in the currency of priceShown ("US $39.00"); the
// maximum as typed when it does not read as an amount.
QString amountInCurrencyOf(const QString& maximum, const QString& priceShown);

// The result in words, for the row's note, the tray and the bid history.
QString auctionEndWords(const AuctionEnd& end, const QString& maximum);
// The result is not a plain win.
bool auctionEndWarns(const AuctionEnd& end);

// The journal's codes: won, lost-price, lost-not-recorded, unknown.
QString auctionResultCode(AuctionResult result);
std::optional<AuctionResult> auctionResultFromCode(const QString& code);

} // namespace quillet
