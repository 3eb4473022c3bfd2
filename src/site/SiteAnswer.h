#pragma once
// The site's answer to a bid or a sign-in, read from its page's title and text.
#include <QString>
#include <optional>

namespace quillet {

enum class SiteAnswer {
    HighBidder, // the user is the high bidder
    Outbid, // another bidder's maximum is higher
    TooLow, // the maximum is below what the site accepts
    Ended, // the auction is over
    SignInRefused, // the user name or password was refused
    Invalid, // the bid amount or the item was refused
};

// The answer the page (title and body text) gives, or none when it is none of
// the known answers.
std::optional<SiteAnswer> readAnswerPage(const QString& title, const QString& bodyText);

} // namespace quillet
