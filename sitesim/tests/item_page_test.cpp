// Each item page variant, fetched over loopback and read with the program's own page parser:
// the six fields must come out as the auction stands.
#include "Windows1252Text.h"
#include "support/SimTestServer.h"

#include "site/DateReaders.h"
#include "site/ItemPage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::sitesim;
using namespace quillet::sitesim::testing;

namespace {

// Joins the six fields into one bracketed string, so a mismatch prints every field of both sides
// in a single failure message.
std::string show(const ItemPageFields& f)
{
    return QStringLiteral("[%1|%2|%3|%4|%5|%6]")
        .arg(f.title, f.bids, f.price, f.timeLeft, f.endDate, f.highBidder)
        .toStdString();
}

// Arguments follow the member order of ItemPageFields, which the brace initialisation relies on.
ItemPageFields fields(const char* title, const char* bids, const char* price, const char* timeLeft, const char* endDate,
    const char* highBidder)
{
    return { QString::fromUtf8(title), QString::fromUtf8(bids), QString::fromUtf8(price), QString::fromUtf8(timeLeft),
        QString::fromUtf8(endDate), QString::fromUtf8(highBidder) };
}

std::string itemPath(qint64 item)
{
    return "/aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(item);
}

// Every test gets its own SimTestServer, with the demo account and five auctions built in SetUp.
class ItemPageTest : public ::testing::Test {
public:
    void SetUp() override
    {
        sim.postJson("/_sim/accounts", { { "user", "demo" }, { "password", "demo-pass" } });
        // Site clock 2007-01-15 10:30:05; ends 2007-01-16 12:45:05 (1 day 2 hours 15 mins left).
        // bob_b at 5.00, anna77 over him at 7.50, demo outbid at 10.50.
        const QJsonArray bids { QJsonObject { { "user", "bob_b" }, { "max", "7.00" } },
            QJsonObject { { "user", "anna77" }, { "max", "12.00" } },
            QJsonObject { { "user", "demo" }, { "max", "10.00" } } };
        // Ends in 94500 s, which is 26 h 15 min, shown as "1 day 2 hours". With maxima 7.00, 12.00
        // and 10.00, the price is the second maximum 10.00 plus the 0.50 increment, giving 10.50
        // to anna77.
        plain = sim.addAuction({ { "title", "Blue Glass Vase, 1950s" }, { "start_price", "5.00" },
            { "ends_in_seconds", 94500 }, { "bids", bids } });
        // 45 * 60 + 10 = 2710 s, so the page shows "45 mins 10 secs" and an end of 11:15:15 on the
        // site clock.
        sellerBox = sim.addAuction({ { "title", "Art D\u00e9co Lamp" }, { "start_price", "5" },
            { "ends_in_seconds", 45 * 60 + 10 }, { "layout", "seller_box" }, { "bids", bids } });
        // No bids, so the price stays at the 3.50 start and the high bidder cell reads "?".
        fresh
            = sim.addAuction({ { "title", "Old Brass Key" }, { "start_price", "3.50" }, { "ends_in_seconds", 3600 } });
        // A negative ends_in_seconds puts the end 600 s before the site clock, so the page is
        // built already ended at 10:20:05.
        ended = sim.addAuction(
            { { "title", "Tin Robot" }, { "start_price", "5.00" }, { "ends_in_seconds", -600 }, { "bids", bids } });
        endedBox = sim.addAuction({ { "title", "Tin Robot Two" }, { "start_price", "5.00" },
            { "ends_in_seconds", -600 }, { "layout", "seller_box" }, { "bids", bids } });
        // An item number of 0 would mean the server refused the auction, and every later test
        // needs all five.
        ASSERT_TRUE(plain && sellerBox && fresh && ended && endedBox);
    }

    // Fetches an item page in the current cookie state and parses it.
    ItemPageFields read(qint64 item) { return parseItemPage(sim.get(itemPath(item)).body); }

    SimTestServer sim;
    qint64 plain = 0, sellerBox = 0, fresh = 0, ended = 0, endedBox = 0;
};

TEST_F(ItemPageTest, EachVariantYieldsTheAuctionsFields)
{
    const struct {
        const char* name;
        // A pointer to member lets the constant table name fixture fields whose values only exist
        // after SetUp. The loop reads them with this->*.
        qint64 ItemPageTest::*item;
        bool signedIn;
        ItemPageFields expected;
    } cases[] = {
        { "plain, anonymous", &ItemPageTest::plain, false,
            fields("Blue-Glass-Vase-1950s", "3", "US $10.50", "1 day 2 hours", "Jan-16-07 12:45:05", "anna77") },
        { "plain, outbid", &ItemPageTest::plain, true,
            fields("Blue-Glass-Vase-1950s", "3", "US $10.50", "1 day 2 hours", "Jan-16-07 12:45:05", "anna77") },
        { "seller box", &ItemPageTest::sellerBox, false,
            fields("Art-D\u00e9co-Lamp", "3", "US $10.50", "45 mins 10 secs", "Jan-15-07 11:15:15", "anna77") },
        { "no bids yet", &ItemPageTest::fresh, false,
            fields("Old-Brass-Key", "0", "US $3.50", "1 hour 0 mins", "Jan-15-07 11:30:05", "?") },
        { "ended", &ItemPageTest::ended, false,
            fields("Tin-Robot", "3", "US $10.50", "Ended", "Jan-15-07 10:20:05", "anna77") },
        { "ended, seller box", &ItemPageTest::endedBox, true,
            fields("Tin-Robot-Two", "3", "US $10.50", "Ended", "Jan-15-07 10:20:05", "anna77") },
    };
    for (const auto& c : cases) {
        // Each case starts anonymous, and only the signed-in cases log in as demo again.
        sim.cookie.clear();
        if (c.signedIn)
            sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"));
        const QString page = sim.get(itemPath(this->*c.item)).body;
        EXPECT_EQ(show(parseItemPage(page)), show(c.expected)) << c.name;
        // The end date must read back as the auction's end on the site clock.
        const auto end = readItemEndDate(parseItemPage(page).endDate);
        ASSERT_TRUE(end.has_value()) << c.name;
    }
}

TEST_F(ItemPageTest, BidderMessagesSwitchThePriceAndTimeCells)
{
    sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"));
    QString page = sim.get(itemPath(plain)).body;
    EXPECT_TRUE(page.contains(QStringLiteral("You have been outbid")));
    EXPECT_FALSE(page.contains(QStringLiteral("You are the current high bidder")));

    // demo goes to 30.00: high bidder at 12.00 + 0.50.
    sim.postJson("/_sim/auctions/" + std::to_string(plain) + "/bids", { { "user", "demo" }, { "max", "30" } });
    page = sim.get(itemPath(plain)).body;
    EXPECT_TRUE(page.contains(QStringLiteral("You are the current high bidder")));
    EXPECT_FALSE(page.contains(QStringLiteral("You have been outbid")));
    EXPECT_EQ(show(parseItemPage(page)),
        show(fields("Blue-Glass-Vase-1950s", "4", "US $12.50", "1 day 2 hours", "Jan-16-07 12:45:05", "demo")));
    // The seller box layout keeps the time left with the end time for the high bidder too.
    sim.postJson("/_sim/auctions/" + std::to_string(sellerBox) + "/bids", { { "user", "demo" }, { "max", "30" } });
    EXPECT_EQ(show(read(sellerBox)),
        show(fields("Art-D\u00e9co-Lamp", "4", "US $12.50", "45 mins 10 secs", "Jan-15-07 11:15:15", "demo")));

    // Anonymous readers of the same page see the plain cells.
    sim.cookie.clear();
    page = sim.get(itemPath(plain)).body;
    // Without a session the high bidder message is absent, while the price still reflects demo's
    // bid.
    EXPECT_FALSE(page.contains(QStringLiteral("high bidder</b>")));
    EXPECT_EQ(parseItemPage(page).price, QStringLiteral("US $12.50"));
}

TEST_F(ItemPageTest, TimeLeftAndEndingFollowTheSiteClock)
{
    // Leaves 2710 - 2709 = 1 s of the seller box auction.
    sim.advanceSeconds(45 * 60 + 9);
    EXPECT_EQ(read(sellerBox).timeLeft, QStringLiteral("1 sec"));
    // The last second reaches the end time itself, which already counts as ended. The end date and
    // winner stay as they were.
    sim.advanceSeconds(1);
    const ItemPageFields f = read(sellerBox);
    EXPECT_EQ(f.timeLeft, QStringLiteral("Ended"));
    EXPECT_EQ(f.endDate, QStringLiteral("Jan-15-07 11:15:15"));
    EXPECT_EQ(f.highBidder, QStringLiteral("anna77"));
}

TEST_F(ItemPageTest, UnknownOrMalformedItemGetsTheErrorPage)
{
    // Covers an unknown number, trailing letters, a negative number, a missing item key, bad
    // percent escapes and a number beyond the 64-bit range.
    for (const std::string& target : { itemPath(999), std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=12abc"),
             std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=-5"), std::string("/aw-cgi/eBayISAPI.dll?ViewItem"),
             std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=%zz%00"),
             std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=99999999999999999999999") }) {
        const Reply r = sim.get(target);
        // The error page is served with status 200, so the parser, not the status code, has to
        // recognise it.
        EXPECT_EQ(r.status, 200) << target;
        EXPECT_TRUE(r.body.contains(QStringLiteral("Invalid Item"))) << target;
        // Expects the parser's values when none of its fields are present.
        EXPECT_EQ(
            show(parseItemPage(r.body)), show(fields("(Info not found)", "", "Sold", "Ended", "(Info not found)", "?")))
            << target;
    }
}

TEST_F(ItemPageTest, ExpiredSessionAsksForSignInOnItemPages)
{
    sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"));
    ASSERT_FALSE(sim.get(itemPath(plain)).body.contains(QStringLiteral("PageSignIn")));
    // The user name is sent as "DEMO", and the one expired session shows that matching ignores
    // case.
    const Reply expire = sim.postJson("/_sim/sessions/expire", { { "user", "DEMO" } });
    EXPECT_EQ(expire.json().object().value("expired").toInt(), 1);

    const QString page = sim.get(itemPath(plain)).body;
    EXPECT_TRUE(page.contains(QStringLiteral("PageSignIn")));
    EXPECT_TRUE(page.contains(QStringLiteral("SignInForm")));
    EXPECT_FALSE(readItemEndDate(parseItemPage(page).endDate).has_value()); // the row fails and is read again

    // Without any cookie the page is the public one.
    sim.cookie.clear();
    EXPECT_FALSE(sim.get(itemPath(plain)).body.contains(QStringLiteral("PageSignIn")));
}

} // namespace

// Compressing with brotli cost the simulator twenty times a page's own work: a
// client offering it gets gzip when it offers that too, else the plain page;
// every client reads the same page.
TEST_F(ItemPageTest, PagesAreNeverBrotliButGzipWhenOfferedElsePlain)
{
    // The page served with no Accept-Encoding is the reference that every encoding must reproduce.
    const std::string plainBody = sim.get(itemPath(plain)).body.toStdString();
    struct Case {
        const char* offered;
        const char* served; // Content-Encoding; "" for none
    };
    // Brotli alone, in any letter case, gets the plain page. Gzip anywhere in the offer is chosen,
    // even at a lower q value than brotli.
    for (const Case& c : { Case { "zstd, br, gzip, deflate", "gzip" }, Case { "br;q=1.0, gzip;q=0.5", "gzip" },
             Case { "BR", "" }, Case { "br", "" }, Case { "identity", "" }, Case { "gzip", "gzip" } }) {
        httplib::Client client("127.0.0.1", sim.port());
        client.set_read_timeout(std::chrono::seconds(5));
        const httplib::Result result = client.Get(itemPath(plain), { { "Accept-Encoding", c.offered } });
        ASSERT_TRUE(result) << c.offered;
        EXPECT_EQ(result->status, 200) << c.offered;
        EXPECT_EQ(result->get_header_value("Content-Encoding"), c.served) << c.offered;
        // The client unpacks what it was given.
        EXPECT_EQ(fromWindows1252(QByteArray::fromStdString(result->body)).toStdString(), plainBody) << c.offered;
    }
}
