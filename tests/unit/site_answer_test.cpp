// Reading the site's answer page: each wording the site answers with, on its
// own, in the title or in the body, whatever its letter case.
#include "site/SiteAnswer.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

TEST(SiteAnswer, EachWordingOfTheSiteIsReadOnItsOwn)
{
    // Several wordings map to each answer, and each must be recognised without the others present.
    const struct {
        const char* text;
        SiteAnswer answer;
    } cases[] = {
        { "You have been outbid by another bidder.", SiteAnswer::Outbid },
        { "Sorry, you've been outbid.", SiteAnswer::Outbid },
        { "You're not the highest bidder on this item.", SiteAnswer::Outbid },
        { "You are the current high bidder on this item.", SiteAnswer::HighBidder },
        { "You're the highest bidder on this item.", SiteAnswer::HighBidder },
        { "Congratulations, you are the high bidder.", SiteAnswer::HighBidder },
        { "Sorry, your bid is too low.", SiteAnswer::TooLow },
        { "Error: bid too low.", SiteAnswer::TooLow },
        { "Your bid must be at least US $15.50.", SiteAnswer::TooLow },
        { "Bidding has ended on this item.", SiteAnswer::Ended },
        { "This listing has ended.", SiteAnswer::Ended },
        { "This auction has ended.", SiteAnswer::Ended },
        { "The user ID or password you entered is incorrect.", SiteAnswer::SignInRefused },
        { "Invalid bid amount.", SiteAnswer::Invalid },
        { "Invalid item: 12345.", SiteAnswer::Invalid },
    };
    // Each wording is checked three ways: as the body with an empty title, as the title beside a
    // body that holds no known wording, and in upper case. Where it appears and its letter case
    // must not matter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(readAnswerPage(QString(), text), c.answer);
        EXPECT_EQ(readAnswerPage(text, QStringLiteral("eBay")), c.answer);
        EXPECT_EQ(readAnswerPage(QString(), text.toUpper()), c.answer);
    }
}

TEST(SiteAnswer, APageOfNoKnownAnswerTellsNothing)
{
    // Near misses: pages that mention bids, bidders or endings without any of the known answers,
    // plus an empty page.
    const char* pages[] = {
        "Review and confirm your bid",
        "Bidding is open until 10:30 PST",
        "You are a bidder on this item",
        "This listing ends in 2 hours",
        "",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        // The same text goes in as both title and body, and no answer is read from it.
        EXPECT_EQ(readAnswerPage(QString::fromUtf8(page), QString::fromUtf8(page)), std::nullopt);
    }
}

} // namespace
