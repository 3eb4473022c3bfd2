// What a run makes of the site's answer page.
#include "bidding/BidResult.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Each page title the site can answer with maps to one BidResult through readSiteAnswer, and both
// "Invalid ..." titles fall to Failed; a title that is no answer, such as the confirmation page's,
// yields nullopt.
TEST(BidResult, EachAnswerOfTheSiteGivesItsResult)
{
    const struct {
        const char* title;
        std::optional<BidResult> result;
    } cases[] = {
        { "You have been outbid by another bidder.", BidResult::Outbid },
        { "You are the current high bidder on this item.", BidResult::HighBidder },
        { "Sorry, your bid is too low.", BidResult::TooLow },
        { "This auction has ended.", BidResult::Ended },
        { "The user ID or password you entered is incorrect.", BidResult::SignInRefused },
        { "Invalid bid amount.", BidResult::Failed },
        { "Invalid item: 12345.", BidResult::Failed },
        { "Review and confirm your bid", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The second argument is passed empty, so the title alone decides each case.
        EXPECT_EQ(readSiteAnswer(QString::fromUtf8(c.title), QString()), c.result);
    }
}

} // namespace
