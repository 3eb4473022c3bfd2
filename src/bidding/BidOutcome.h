#pragma once
// What a bid run asks the placement to do, and what the placement saw: the
// facts that tell a user whether a bid really reached the site.
#include "bidding/BidResult.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace quillet {

struct BidRequest {
    QString item;
    QString amount; // the maximum exactly as the user typed it
    bool sniping = false; // count down to the bid moment (a snipe) or bid at once
    float lateSeconds = 0; // how late the scheduler noticed the snipe (recorded only)
    // Names the run in every journal line it leaves; given when the run is asked for.
    QString run = {};
};

struct PlacementOutcome {
    // The placement went through all its steps (false: it failed or was cut short).
    bool completed = false;
    // The site's confirmation form was on the page at the bid moment.
    bool confirmationFound = false;
    // ... and it left: the bid may stand, whether or not an answer was seen.
    bool confirmationLeft = false;
    // ... and the site answered it with a new page.
    bool confirmationSubmitted = false;
    // Local time of the submission; invalid when nothing was submitted.
    QDateTime submittedAt;
    // Title of the page the site answered with (the page shown at the end).
    QString answerTitle;
    // Why the placement stopped early; empty when it completed.
    QString failure;
    // The auction is further away than a snipe's start: the row is armed again
    // and nothing is recorded.
    bool backToArmed = false;
    // Anything the journal should know (the clock the run counted by).
    QString note;
    // The bid status line at the end, when not the usual one.
    QString status;
    // What became of the bid; none: failed for the reason in `failure`.
    std::optional<BidResult> result;
    // The maximum the run ended with (the user may change it during the run); empty: as asked.
    QString amount;
    // The row goes back to watch with its amount rather than to "E: " (its
    // snipe group holds a win), and its note says so.
    bool backToWatch = false;
    QString rowNote; // empty: the result in words
};

// What a journal line is about.
enum class RecordKind {
    Run, // the end of a run
    Sending, // written before a confirmation leaves
    Interrupted, // at the next start, what became of a confirmation a stopped program had sent
    AfterEnd, // the auction's end read, for a confirmation whose answer was not seen
    Result, // the auction's end read, for a bid the site answered
};

// What the ended auction shows of the user's bid.
enum class AuctionResult {
    Won,
    LostPrice, // another bidder's maximum was higher
    LostNotRecorded, // the user's bid is not in the site's bid history
    Unknown, // the site did not show the end, or its pages could not be read
};

struct AuctionEnd {
    AuctionResult result = AuctionResult::Unknown;
    QString finalPrice; // as the item page shows it, e.g. "US $39.00"
    QString winner; // as the item page shows it
    bool bidInHistory = false;
    QString bidAmount; // the user's bid as the bid history shows it
    QDateTime bidTime; // its time on the site's clock; invalid when unknown
    std::optional<qint64> placedBeforeEndMs; // how long before the end it reached the site

    bool operator==(const AuctionEnd&) const = default;
};

// One line of the bid journal.
struct BidRecord {
    RecordKind kind = RecordKind::Run;
    QString run; // the run the line belongs to; empty in lines of older versions
    QDateTime localTime; // of the confirmation, or of the end of the run when none was sent
    QDateTime siteTime; // the same moment on the site's clock
    QString item;
    QString amount;
    bool sniping = false;
    float lateSeconds = 0;
    bool confirmationFound = false;
    bool confirmationLeft = false; // the confirmation left, answered or not
    bool confirmationSubmitted = false; // ... and the site answered it
    QString answerTitle;
    QString failure;
    QString note;
    BidResult result = BidResult::Failed;
    // Lines that read the ended auction: what it showed of the bid.
    std::optional<AuctionEnd> end = {};
};

} // namespace quillet
