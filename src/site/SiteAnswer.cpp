#include "site/SiteAnswer.h"

namespace quillet {

namespace {

struct KnownAnswer {
    const char* text; // found in the title or body, letter case ignored
    SiteAnswer answer;
};

// The site's answers, the simulator's and the real site's wordings. The
// first match wins: more particular texts come first.
const KnownAnswer kKnownAnswers[] = {
    { "you have been outbid", SiteAnswer::Outbid },
    { "you've been outbid", SiteAnswer::Outbid },
    { "you're not the highest bidder", SiteAnswer::Outbid },
    { "you are the current high bidder", SiteAnswer::HighBidder },
    { "you're the highest bidder", SiteAnswer::HighBidder },
    { "you are the high bidder", SiteAnswer::HighBidder },
    { "your bid is too low", SiteAnswer::TooLow },
    { "bid too low", SiteAnswer::TooLow },
    { "your bid must be at least", SiteAnswer::TooLow },
    { "bidding has ended", SiteAnswer::Ended },
    { "this listing has ended", SiteAnswer::Ended },
    { "this auction has ended", SiteAnswer::Ended },
    { "the user id or password you entered is incorrect", SiteAnswer::SignInRefused },
    { "invalid bid amount", SiteAnswer::Invalid },
    { "invalid item", SiteAnswer::Invalid },
};

} // namespace

std::optional<SiteAnswer> readAnswerPage(const QString& title, const QString& bodyText)
{
    for (const KnownAnswer& known : kKnownAnswers) {
        const QLatin1String text(known.text);
        if (title.contains(text, Qt::CaseInsensitive) || bodyText.contains(text, Qt::CaseInsensitive))
            return known.answer;
    }
    return std::nullopt;
}

} // namespace quillet
