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
};

struct PlacementOutcome {
    // The placement went through all its steps (false: it failed or was cut short).
    bool completed = false;
    // The site's confirmation form was on the page at the bid moment.
    bool confirmationFound = false;
    // ... and it was submitted.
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

// One line of the bid journal.
struct BidRecord {
    QDateTime localTime; // of the confirmation, or of the end of the run when none was sent
    QDateTime siteTime; // the same moment on the site's clock
    QString item;
    QString amount;
    bool sniping = false;
    float lateSeconds = 0;
    bool confirmationFound = false;
    bool confirmationSubmitted = false;
    QString answerTitle;
    QString failure;
    QString note;
    BidResult result = BidResult::Failed;
};

} // namespace quillet
