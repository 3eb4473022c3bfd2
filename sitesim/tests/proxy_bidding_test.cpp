// Amounts, the increment table and proxy bidding, including scripted competitors.
#include "AuctionHouse.h"
#include "Money.h"
#include "ProxyBidding.h"

#include <gtest/gtest.h>

using namespace quillet::sitesim;

namespace {

// value() throws when the text does not parse, which fails the test instead of using a bad amount.
Cents c(const char* amount)
{
    return parseAmount(QString::fromLatin1(amount)).value();
}

// Surrounding spaces and a bare leading or trailing point are accepted. Amounts with more than two
// decimals, separators, a sign, an exponent, a currency sign, an inner space or eleven digits are
// rejected.
TEST(Money, ParsesPlainAmountsOnly)
{
    EXPECT_EQ(parseAmount(QStringLiteral("12")), 1200);
    EXPECT_EQ(parseAmount(QStringLiteral(" 12.5 ")), 1250);
    EXPECT_EQ(parseAmount(QStringLiteral("0.05")), 5);
    EXPECT_EQ(parseAmount(QStringLiteral(".5")), 50);
    EXPECT_EQ(parseAmount(QStringLiteral("12.")), 1200);
    for (const char* bad : { "", "abc", "12.345", "1,000.00", "-3", "1e3", ".", "$5", "99999999999", "1 2" })
        EXPECT_FALSE(parseAmount(QString::fromLatin1(bad)).has_value()) << bad;
    // Amounts are in cents, so 123456789 prints with thousands separators as 1,234,567.89.
    EXPECT_EQ(priceText(123456789), QStringLiteral("US $1,234,567.89"));
    EXPECT_EQ(priceText(5), QStringLiteral("US $0.05"));
    EXPECT_EQ(plainAmount(1050), QStringLiteral("10.50"));
}

TEST(Money, IncrementTableAtItsBoundaries)
{
    const struct {
        const char* price;
        const char* increment;
    } table[] = {
        { "0.01", "0.05" },
        { "0.99", "0.05" },
        { "1.00", "0.25" },
        { "4.99", "0.25" },
        { "5.00", "0.50" },
        { "24.99", "0.50" },
        { "25.00", "1.00" },
        { "99.99", "1.00" },
        { "100.00", "2.50" },
        { "249.99", "2.50" },
        { "250.00", "5.00" },
        { "499.99", "5.00" },
        { "500.00", "10.00" },
        { "999.99", "10.00" },
        { "1000.00", "25.00" },
        { "2499.99", "25.00" },
        { "2500.00", "50.00" },
        { "4999.99", "50.00" },
        { "5000.00", "100.00" },
        { "80000.00", "100.00" },
    };
    // Rows test both edges of each band. The increment steps up at 1, 5, 25, 100, 250, 500, 1000,
    // 2500 and 5000, then stays at 100.00 up to 80000.
    for (const auto& row : table)
        EXPECT_EQ(bidIncrement(c(row.price)), c(row.increment)) << row.price;
}

class ProxyBiddingTest : public ::testing::Test {
protected:
    // Every test starts from a 1.00 start price, no bids, and an end at 100000 ms.
    void SetUp() override
    {
        a.startPrice = c("1.00");
        a.price = a.startPrice;
        a.endMs = 100000;
    }
    Auction a;
};

TEST_F(ProxyBiddingTest, PriceIsSecondMaximumPlusOneIncrement)
{
    const struct {
        const char* user;
        const char* max;
        BidResult result;
        const char* price;
        const char* high;
    } steps[] = {
        { "anna", "0.99", BidResult::TooLow, "1.00", "" }, // below the start price
        { "anna", "5.00", BidResult::HighBidder, "1.00", "anna" }, // first bid: the start price
        { "bob", "1.10", BidResult::TooLow, "1.00", "anna" }, // minimum is 1.00 + 0.25
        { "bob", "3.00", BidResult::Outbid, "3.25", "anna" }, // 3.00 + 0.25
        { "bob", "10.00", BidResult::HighBidder, "5.50", "bob" }, // 5.00 + 0.50
        { "BOB", "20.00", BidResult::Raised, "5.50", "bob" }, // own maximum raised, price unchanged
        { "bob", "15.00", BidResult::TooLow, "5.50", "bob" }, // not above the own maximum
        { "cara", "20.00", BidResult::Outbid, "20.00", "bob" }, // a tie goes to the earlier bid
        { "dave", "20.40", BidResult::TooLow, "20.00", "bob" }, // minimum 20.50
        { "dave", "20.60", BidResult::HighBidder, "20.50", "dave" }, // 20.00 + 0.50
        { "erin", "150.00", BidResult::HighBidder, "21.10", "erin" },
        { "anna", "140.00", BidResult::Outbid, "142.50", "erin" }, // 140 + 2.50
        { "gina", "151.00", BidResult::HighBidder, "151.00", "gina" }, // capped by the new maximum
    };
    // Each bid gets a time 1000 ms later than the one before, so the tie at 20.00 is settled by
    // bob's earlier bid.
    qint64 t = 1000;
    for (const auto& s : steps) {
        // Traces: erin's 150 against dave's 20.60 gives 20.60 + 0.50 = 21.10. gina's 151 against
        // erin's 150 would be 152.50, but it is capped at gina's own 151.
        const BidResult r = placeProxyBid(a, QString::fromLatin1(s.user), c(s.max), t += 1000);
        EXPECT_EQ(r, s.result) << s.user << " " << s.max;
        EXPECT_EQ(a.price, c(s.price)) << s.user << " " << s.max;
        EXPECT_EQ(a.highBidder, QString::fromLatin1(s.high)) << s.user << " " << s.max;
    }
    // Nine of the thirteen steps are accepted. The four TooLow bids are not counted, and "BOB"
    // raising his own maximum is.
    EXPECT_EQ(a.bidCount, 9); // every accepted bid counts, outbid ones too
}

// The end is exclusive: a bid at 99999 ms counts, while one at or after 100000 ms does not, and it
// leaves the count and winner unchanged.
TEST_F(ProxyBiddingTest, BidsAtOrAfterTheEndAreRefused)
{
    EXPECT_EQ(placeProxyBid(a, QStringLiteral("anna"), c("5"), 99999), BidResult::HighBidder);
    EXPECT_EQ(placeProxyBid(a, QStringLiteral("bob"), c("50"), 100000), BidResult::Ended);
    EXPECT_EQ(placeProxyBid(a, QStringLiteral("bob"), c("50"), 100001), BidResult::Ended);
    EXPECT_EQ(a.highBidder, QStringLiteral("anna"));
    EXPECT_EQ(a.bidCount, 1);
}

// Scripted bids run at their own times, interleaved before any later real bid. early sets the
// price at the 10.00 start. sniper's 40 then leads at 15.00 + 0.50. demo's 30.00 arriving at 59500
// is outbid at 30.00 + 1.00 = 31.00.
TEST(AuctionHouse, ScriptedBidsRunAtTheirOwnTimeBeforeLaterBids)
{
    AuctionHouse house;
    Auction a;
    a.title = QStringLiteral("Clock");
    a.startPrice = c("10");
    a.endMs = 60000;
    a.scripted = { { QStringLiteral("sniper"), c("40"), 59000, false }, // last second
        { QStringLiteral("early"), c("15"), 10000, false },
        { QStringLiteral("late"), c("90"), 60000, false } }; // at the end: refused
    const qint64 item = house.add(a);
    ASSERT_NE(item, 0);
    // Re-adding an auction that carries an existing number is refused with 0.
    EXPECT_EQ(house.add(*house.find(item)), 0); // the number is taken

    // A bid received at 59.5 s comes after the scripted one at 59 s although nothing ran since.
    EXPECT_EQ(house.bid(item, QStringLiteral("demo"), QStringLiteral("30.00"), 59500, QStringLiteral("web")),
        BidResult::Outbid);
    house.advance(70000);
    const Auction* after = house.find(item);
    EXPECT_EQ(after->highBidder, QStringLiteral("sniper"));
    EXPECT_EQ(after->price, c("31.00"));

    const auto& log = house.bidLog();
    ASSERT_EQ(log.size(), 4u);
    const struct {
        const char* user;
        qint64 at;
        const char* outcome;
    } expected[] = { { "early", 10000, "high_bidder" }, { "sniper", 59000, "high_bidder" }, { "demo", 59500, "outbid" },
        { "late", 60000, "ended" } };
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].user, QString::fromLatin1(expected[i].user));
        EXPECT_EQ(log[i].atMs, expected[i].at);
        EXPECT_EQ(log[i].outcome, QString::fromLatin1(expected[i].outcome));
        // Log entries are numbered 1, 2, 3 and so on, in the order the bids were applied.
        EXPECT_EQ(log[i].seq, qint64(i) + 1);
    }

    // An amount that does not parse and an unknown item both give an empty result. The unknown
    // item is still logged.
    EXPECT_FALSE(house.bid(item, QStringLiteral("demo"), QStringLiteral("ten"), 1, QStringLiteral("web")));
    EXPECT_FALSE(house.bid(777, QStringLiteral("demo"), QStringLiteral("10"), 1, QStringLiteral("web")));
    EXPECT_EQ(house.bidLog().back().outcome, QStringLiteral("unknown_item"));
}

} // namespace
