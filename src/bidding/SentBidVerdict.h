#pragma once
// What became of a confirmation whose answer the program never saw (it was
// stopped while the confirmation was on its way, or the site kept its answer
// too long), decided from what the site's pages show now. A confirmation that
// may have left is never sent a second time.
#include "bidding/BidResult.h"
#include "site/ItemPage.h"

#include <QString>
#include <optional>

namespace quillet {

// What the journal holds of the run's confirmation.
enum class SentRecord {
    None, // no line says it was about to leave: certainly not sent
    MayHaveLeft, // a "sending" line, then the program stopped
    Unanswered, // it left; its answer was not seen
};

// What the site's pages show of the user's bid.
enum class SitePage {
    HighBidder, // running, the user is the high bidder
    BidListed, // running, another bidder leads; the user's bid is in the bid history
    NotListed, // running, the user is neither high bidder nor (as far as can be read) in the history
    EndedWon, // ended with the user as the winning bidder
    EndedLost, // ended with another winner, or none
    Unreadable, // the page could not be read
};

struct SentBidVerdict {
    enum class Action {
        ArmAgain, // nothing left: the snipe is armed again as usual
        Record, // the result is journaled and told
        WaitForEnd, // nothing to say yet: read again after the auction's end
        TryLater, // the end has passed but the page tells nothing yet: read again a little later
    };
    Action action = Action::ArmAgain;
    BidResult result = BidResult::Failed; // with Record
    // With Record: the result is not final yet; read again after the end.
    bool thenAfterEnd = false;

    bool operator==(const SentBidVerdict&) const = default;
};

// pastEnd: the auction's end has passed on the site's clock (for pages that
// cannot be read or still show the auction running).
SentBidVerdict judgeSentBid(SentRecord record, SitePage page, bool pastEnd);

// What an item page read (none: it could not be read) shows of userName's bid;
// listed: whether the bid history lists the user (none: not read).
SitePage readSitePage(const std::optional<ItemPageFields>& item, std::optional<bool> listed, const QString& userName);

// The bid history page lists the user name in a cell of its own (letter case ignored).
bool bidListed(const QString& historyPage, const QString& userName);

} // namespace quillet
