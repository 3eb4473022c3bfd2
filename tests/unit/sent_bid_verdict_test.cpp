// What becomes of a confirmation whose answer was not seen: the journal's
// record of it against what the site's pages show, before and after the end.
#include "bidding/SentBidVerdict.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

using Action = SentBidVerdict::Action;

// Gives each record a name for SCOPED_TRACE; "?" comes back for any value outside the listed
// cases.
const char* recordName(SentRecord r)
{
    switch (r) {
    case SentRecord::None:
        return "no sent record";
    case SentRecord::MayHaveLeft:
        return "sending line only";
    case SentRecord::Unanswered:
        return "sent, answer not seen";
    }
    return "?";
}

// Also used to compare SitePage results by name, so a mismatch prints words instead of enum
// numbers.
const char* pageName(SitePage p)
{
    switch (p) {
    case SitePage::HighBidder:
        return "high bidder";
    case SitePage::BidListed:
        return "outbid, bid listed";
    case SitePage::NotListed:
        return "not listed";
    case SitePage::EndedWon:
        return "ended won";
    case SitePage::EndedLost:
        return "ended lost";
    case SitePage::Unreadable:
        return "unreadable";
    }
    return "?";
}

} // namespace

// judgeSentBid maps the journal's record, the page seen and whether the end has passed to an
// action. It also gives a result, which is checked only for Record, and a flag to look again after
// the end. With no sent record, the snipe is armed again whatever the page shows. With only the
// sending line, the page decides: an unreadable or unlisted page gives NoAnswer with a later
// check, except NotListed after the end, which is tried later. With an unanswered send, only an
// ended page records Won or Lost; before the end it waits.
TEST(SentBidVerdict, EveryRecordAgainstEveryPageBeforeAndAfterTheEnd)
{
    // In this table thenAfterEnd is true only on rows whose result is NoAnswer.
    const struct {
        SentRecord sent;
        SitePage page;
        bool pastEnd;
        Action action;
        BidResult result;
        bool thenAfterEnd;
    } cases[] = {
        // Certainly not sent: armed again as any interrupted snipe, whatever the page says.
        { SentRecord::None, SitePage::HighBidder, false, Action::ArmAgain, BidResult::Failed, false },
        { SentRecord::None, SitePage::BidListed, false, Action::ArmAgain, BidResult::Failed, false },
        { SentRecord::None, SitePage::NotListed, false, Action::ArmAgain, BidResult::Failed, false },
        { SentRecord::None, SitePage::EndedWon, true, Action::ArmAgain, BidResult::Failed, false },
        { SentRecord::None, SitePage::EndedLost, true, Action::ArmAgain, BidResult::Failed, false },
        { SentRecord::None, SitePage::Unreadable, false, Action::ArmAgain, BidResult::Failed, false },
        { SentRecord::None, SitePage::Unreadable, true, Action::ArmAgain, BidResult::Failed, false },
        // May have left before the program stopped: the site decides, never a second confirmation.
        { SentRecord::MayHaveLeft, SitePage::HighBidder, false, Action::Record, BidResult::HighBidder, false },
        { SentRecord::MayHaveLeft, SitePage::BidListed, false, Action::Record, BidResult::Outbid, false },
        { SentRecord::MayHaveLeft, SitePage::EndedWon, true, Action::Record, BidResult::Won, false },
        { SentRecord::MayHaveLeft, SitePage::EndedLost, true, Action::Record, BidResult::Lost, false },
        { SentRecord::MayHaveLeft, SitePage::NotListed, false, Action::Record, BidResult::NoAnswer, true },
        { SentRecord::MayHaveLeft, SitePage::NotListed, true, Action::TryLater, BidResult::Failed, false },
        { SentRecord::MayHaveLeft, SitePage::Unreadable, false, Action::Record, BidResult::NoAnswer, true },
        { SentRecord::MayHaveLeft, SitePage::Unreadable, true, Action::Record, BidResult::NoAnswer, true },
        // Sent, answer not seen (told so already): only the ended page has more to say.
        { SentRecord::Unanswered, SitePage::HighBidder, false, Action::WaitForEnd, BidResult::Failed, false },
        { SentRecord::Unanswered, SitePage::BidListed, false, Action::WaitForEnd, BidResult::Failed, false },
        { SentRecord::Unanswered, SitePage::NotListed, false, Action::WaitForEnd, BidResult::Failed, false },
        { SentRecord::Unanswered, SitePage::Unreadable, false, Action::WaitForEnd, BidResult::Failed, false },
        { SentRecord::Unanswered, SitePage::HighBidder, true, Action::TryLater, BidResult::Failed, false },
        { SentRecord::Unanswered, SitePage::Unreadable, true, Action::TryLater, BidResult::Failed, false },
        { SentRecord::Unanswered, SitePage::EndedWon, true, Action::Record, BidResult::Won, false },
        { SentRecord::Unanswered, SitePage::EndedLost, true, Action::Record, BidResult::Lost, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(recordName(c.sent)) + " / " + pageName(c.page) + (c.pastEnd ? " / after" : " / before"));
        const SentBidVerdict v = judgeSentBid(c.sent, c.page, c.pastEnd);
        EXPECT_EQ(v.action, c.action);
        // Results are compared only when the action is Record; other rows carry Failed, which is
        // not checked. resultCode turns both sides into comparable codes.
        if (c.action == Action::Record) {
            EXPECT_EQ(resultCode(v.result), resultCode(c.result));
        }
        EXPECT_EQ(v.thenAfterEnd, c.thenAfterEnd);
    }
}

// readSitePage combines the item page fields, whether the user appears in the bid history (nullopt
// when no history was read) and the user's id. A high bidder equal to the id, ignoring case, gives
// HighBidder, or EndedWon once ended. Another bidder gives BidListed only when listed is true,
// else NotListed. Any ended page not won is EndedLost. A missing page or the not-found title gives
// Unreadable.
TEST(SentBidVerdict, WhatThePagesShowOfTheUsersBid)
{
    // Builds page fields with a fixed title; "Ended" as time left marks a closed listing, and "?"
    // as high bidder means no bids yet.
    const auto fields = [](const char* timeLeft, const char* highBidder) {
        ItemPageFields f;
        f.title = QStringLiteral("Tin Train");
        f.timeLeft = QString::fromLatin1(timeLeft);
        f.highBidder = QString::fromLatin1(highBidder);
        return std::optional<ItemPageFields>(f);
    };
    // Same fields as a won page except the title, so only the not-found title makes it Unreadable.
    std::optional<ItemPageFields> noItem = fields("Ended", "anna77");
    noItem->title = QStringLiteral("(Info not found)");
    const struct {
        const char* name;
        std::optional<ItemPageFields> item;
        std::optional<bool> listed;
        SitePage page;
    } cases[] = {
        { "leads", fields("12 secs", "anna77"), std::nullopt, SitePage::HighBidder },
        { "leads, other letter case", fields("12 secs", "Anna77"), std::nullopt, SitePage::HighBidder },
        { "another leads, listed", fields("12 secs", "rival_ruth"), true, SitePage::BidListed },
        { "another leads, not listed", fields("12 secs", "rival_ruth"), false, SitePage::NotListed },
        { "another leads, no history", fields("12 secs", "rival_ruth"), std::nullopt, SitePage::NotListed },
        { "no bids yet", fields("12 secs", "?"), false, SitePage::NotListed },
        { "ended, won", fields("Ended", "anna77"), std::nullopt, SitePage::EndedWon },
        { "ended, another won", fields("Ended", "rival_ruth"), true, SitePage::EndedLost },
        { "ended, no bids", fields("Ended", "?"), std::nullopt, SitePage::EndedLost },
        { "a name that only starts alike", fields("12 secs", "anna777"), false, SitePage::NotListed },
        { "no page", std::nullopt, std::nullopt, SitePage::Unreadable },
        { "no item on the page", noItem, std::nullopt, SitePage::Unreadable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared by name so a failure shows readable page names.
        EXPECT_EQ(pageName(readSitePage(c.item, c.listed, QStringLiteral("anna77"))), std::string(pageName(c.page)));
    }
    // With an empty user id, a page with no bids still reads as NotListed, not HighBidder.
    EXPECT_EQ(readSitePage(fields("12 secs", "?"), false, QString()), SitePage::NotListed);
}

// bidListed looks for the user id as the whole text of one table cell, with entities such as &amp;
// decoded and letter case ignored. The greeting paragraph, a name that is only part of a cell, and
// an empty id never count.
TEST(SentBidVerdict, TheBidHistoryListsTheUserInACellOfItsOwn)
{
    const QString page = QStringLiteral("<p>Hello, anna77! (<a href=\"/x\">Sign out</a>)</p><table>"
                                        "<tr><th>User ID</th><th>Date of bid</th></tr>"
                                        "<tr><td>rival_ruth</td><td>Jan-15-07 10:30:05</td></tr>"
                                        "<tr><td>a&amp;b</td><td>Jan-15-07 10:30:01</td></tr></table>");
    EXPECT_TRUE(bidListed(page, QStringLiteral("rival_ruth")));
    EXPECT_TRUE(bidListed(page, QStringLiteral("RIVAL_RUTH")));
    EXPECT_TRUE(bidListed(page, QStringLiteral("a&b")));
    EXPECT_FALSE(bidListed(page, QStringLiteral("anna77"))) << "the greeting is not the history";
    EXPECT_FALSE(bidListed(page, QStringLiteral("ruth")));
    EXPECT_FALSE(bidListed(page, QString()));
}
