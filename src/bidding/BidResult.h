#pragma once
// What became of a bid run, as the journal, the tray message and the status
// line tell it, and what the site's answer page makes of it.
#include <QString>
#include <optional>

namespace quillet {

enum class BidResult {
    HighBidder, // the site answered: the user is the high bidder
    Outbid, // answered: another bidder's maximum is higher
    TooLow, // the maximum is below what the site accepts
    Ended, // the auction is over
    SignInRefused, // the site refused the user name or password
    NoAnswer, // the confirmation went, no answer came in time
    Unreachable, // the site could not be reached
    Cancelled, // the user took the bid back before the confirmation
    Missed, // the moment passed before the confirmation could go
    Sending, // the confirmation is leaving; a later line of the run says what became of it
    Won, // read after the end: the user's bid won the auction
    Lost, // read after the end: another bidder won
    Failed, // anything else (its reason goes with it)
};

// "high-bidder", "outbid", … as the journal writes them.
QString resultCode(BidResult result);
// The result a journal code stands for; none for a code resultCode never writes.
std::optional<BidResult> resultFromCode(const QString& code);
// The outcome in words, for the user.
QString resultWords(BidResult result);

// Reads the site's page (title and body text): the result it tells, or none
// when the page is none of the known answers.
std::optional<BidResult> readSiteAnswer(const QString& title, const QString& bodyText);

} // namespace quillet
