/*
 * Translates between bid results and their journal codes and user-facing sentences, and maps the
 * site's parsed answer page onto a bid result. resultCode and resultFromCode are inverses over the
 * enum: the reverse lookup walks every value and asks resultCode, so a new code only needs its
 * case in resultCode. readSiteAnswer leaves the page parsing to readAnswerPage and only renames
 * what it recognised.
 */
#include "bidding/BidResult.h"

#include "site/SiteAnswer.h"

namespace quillet {

QString resultCode(BidResult result)
{
    switch (result) {
    case BidResult::HighBidder:
        return QStringLiteral("high-bidder");
    case BidResult::Outbid:
        return QStringLiteral("outbid");
    case BidResult::TooLow:
        return QStringLiteral("too-low");
    case BidResult::Ended:
        return QStringLiteral("ended");
    case BidResult::SignInRefused:
        return QStringLiteral("signin-refused");
    case BidResult::NoAnswer:
        return QStringLiteral("no-answer");
    case BidResult::Unreachable:
        return QStringLiteral("unreachable");
    case BidResult::Cancelled:
        return QStringLiteral("cancelled");
    case BidResult::Missed:
        return QStringLiteral("missed");
    case BidResult::Sending:
        return QStringLiteral("sending");
    case BidResult::Won:
        return QStringLiteral("won");
    case BidResult::Lost:
        return QStringLiteral("lost");
    case BidResult::Failed:
        // Failed, and any value outside the listed ones, falls to the final return below.
        break;
    }
    return QStringLiteral("failed");
}

std::optional<BidResult> resultFromCode(const QString& code)
{
    // The results run from HighBidder to Failed, the last.
    for (int r = static_cast<int>(BidResult::HighBidder); r <= static_cast<int>(BidResult::Failed); ++r) {
        const auto result = static_cast<BidResult>(r);
        // The comparison is exact and case-sensitive: "outbid" maps to Outbid, while "Outbid", ""
        // or an unknown code returns none.
        if (resultCode(result) == code)
            return result;
    }
    return std::nullopt;
}

QString resultWords(BidResult result)
{
    switch (result) {
    case BidResult::HighBidder:
        return QStringLiteral("You are the high bidder");
    case BidResult::Outbid:
        return QStringLiteral("You were outbid");
    case BidResult::TooLow:
        return QStringLiteral("Your maximum is too low");
    case BidResult::Ended:
        return QStringLiteral("The auction has ended");
    case BidResult::SignInRefused:
        return QStringLiteral("The site refused the sign-in");
    case BidResult::NoAnswer:
        return QStringLiteral("The bid was sent; the site's answer was not seen");
    case BidResult::Unreachable:
        return QStringLiteral("The site could not be reached");
    case BidResult::Cancelled:
        return QStringLiteral("The bid was cancelled");
    case BidResult::Missed:
        return QStringLiteral("The bid moment was missed");
    case BidResult::Sending:
        return QStringLiteral("The bid is being sent");
    case BidResult::Won:
        return QStringLiteral("You won the auction");
    case BidResult::Lost:
        return QStringLiteral("You did not win the auction");
    case BidResult::Failed:
        // As in resultCode, Failed shares the text returned after the switch.
        break;
    }
    return QStringLiteral("The bid failed");
}

std::optional<BidResult> readSiteAnswer(const QString& title, const QString& bodyText)
{
    const std::optional<SiteAnswer> answer = readAnswerPage(title, bodyText);
    // None only when the page is not a known answer at all, so callers can tell an unread page
    // from a failed bid.
    if (!answer)
        return std::nullopt;
    switch (*answer) {
    case SiteAnswer::HighBidder:
        return BidResult::HighBidder;
    case SiteAnswer::Outbid:
        return BidResult::Outbid;
    case SiteAnswer::TooLow:
        return BidResult::TooLow;
    case SiteAnswer::Ended:
        return BidResult::Ended;
    case SiteAnswer::SignInRefused:
        return BidResult::SignInRefused;
    case SiteAnswer::Invalid:
        // A page the site marked as an invalid bid is recognised, so it becomes Failed instead of
        // none.
        break;
    }
    return BidResult::Failed;
}

} // namespace quillet
