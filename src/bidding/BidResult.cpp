#include "bidding/BidResult.h"

namespace quillet {

namespace {

struct KnownAnswer {
    const char* text; // found in the title or body, letter case ignored
    BidResult result;
};

// The site's answers, the simulator's and the real site's wordings. The
// first match wins: more particular texts come first.
const KnownAnswer kKnownAnswers[] = {
    { "you have been outbid", BidResult::Outbid },
    { "you've been outbid", BidResult::Outbid },
    { "you're not the highest bidder", BidResult::Outbid },
    { "you are the current high bidder", BidResult::HighBidder },
    { "you're the highest bidder", BidResult::HighBidder },
    { "you are the high bidder", BidResult::HighBidder },
    { "your bid is too low", BidResult::TooLow },
    { "bid too low", BidResult::TooLow },
    { "your bid must be at least", BidResult::TooLow },
    { "bidding has ended", BidResult::Ended },
    { "this listing has ended", BidResult::Ended },
    { "this auction has ended", BidResult::Ended },
    { "the user id or password you entered is incorrect", BidResult::SignInRefused },
    { "invalid bid amount", BidResult::Failed },
    { "invalid item", BidResult::Failed },
};

} // namespace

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
        break;
    }
    return QStringLiteral("failed");
}

std::optional<BidResult> resultFromCode(const QString& code)
{
    // The results run from HighBidder to Failed, the last.
    for (int r = static_cast<int>(BidResult::HighBidder); r <= static_cast<int>(BidResult::Failed); ++r) {
        const auto result = static_cast<BidResult>(r);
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
        break;
    }
    return QStringLiteral("The bid failed");
}

std::optional<BidResult> readSiteAnswer(const QString& title, const QString& bodyText)
{
    for (const KnownAnswer& known : kKnownAnswers) {
        const QLatin1String text(known.text);
        if (title.contains(text, Qt::CaseInsensitive) || bodyText.contains(text, Qt::CaseInsensitive))
            return known.result;
    }
    return std::nullopt;
}

} // namespace quillet
