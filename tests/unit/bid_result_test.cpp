// Reading the site's answer page: each wording the site answers with, on its
// own, in the title or in the body, whatever its letter case.
#include "bidding/BidResult.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

TEST(BidResult, EachWordingOfTheSiteIsReadOnItsOwn)
{
    const struct {
        const char* text;
        BidResult result;
    } cases[] = {
        { "You have been outbid by another bidder.", BidResult::Outbid },
        { "Sorry, you've been outbid.", BidResult::Outbid },
        { "You're not the highest bidder on this item.", BidResult::Outbid },
        { "You are the current high bidder on this item.", BidResult::HighBidder },
        { "You're the highest bidder on this item.", BidResult::HighBidder },
        { "Congratulations, you are the high bidder.", BidResult::HighBidder },
        { "Sorry, your bid is too low.", BidResult::TooLow },
        { "Error: bid too low.", BidResult::TooLow },
        { "Your bid must be at least US $15.50.", BidResult::TooLow },
        { "Bidding has ended on this item.", BidResult::Ended },
        { "This listing has ended.", BidResult::Ended },
        { "This auction has ended.", BidResult::Ended },
        { "The user ID or password you entered is incorrect.", BidResult::SignInRefused },
        { "Invalid bid amount.", BidResult::Failed },
        { "Invalid item: 12345.", BidResult::Failed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(readSiteAnswer(QString(), text), c.result);
        EXPECT_EQ(readSiteAnswer(text, QStringLiteral("eBay")), c.result);
        EXPECT_EQ(readSiteAnswer(QString(), text.toUpper()), c.result);
    }
}

TEST(BidResult, APageOfNoKnownAnswerTellsNothing)
{
    const char* pages[] = {
        "Review and confirm your bid",
        "Bidding is open until 10:30 PST",
        "You are a bidder on this item",
        "This listing ends in 2 hours",
        "",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        EXPECT_EQ(readSiteAnswer(QString::fromUtf8(page), QString::fromUtf8(page)), std::nullopt);
    }
}

} // namespace
