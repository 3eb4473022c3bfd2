// The browser's road through sign-in and bidding, over loopback: sign-in form first,
// cookie, review page with "PlaceBid", confirmation, result, sign-out.
#include "site/BidHistoryPage.h"
#include "support/SimTestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quillet::sitesim;
using namespace quillet::sitesim::testing;

namespace {

// Fixture shared by the sign-in and bidding tests: SetUp creates the account and one auction
// through the simulator's control paths, then each test drives the site only through the pages a
// browser would fetch. Each test gets a fresh SimTestServer, so accounts, sessions, bids and the
// clock start over every time.
class SignInBidTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.postJson("/_sim/accounts", { { "user", "demo" }, { "password", "demo-pass" } });
        // The auction runs 600 s from the start clock and carries one scripted competitor with a
        // maximum of 20 who bids 3 s before the end, so any earlier bid of 15.00 is beaten by one
        // increment.
        item = sim.addAuction({ { "title", "Pocket Watch" }, { "start_price", "5.00" }, { "ends_in_seconds", 600 },
            { "bidders",
                QJsonArray { QJsonObject { { "user", "lastsec" }, { "max", "20" }, { "seconds_before_end", 3 } } } } });
        // addAuction gives 0 when the control answer is not 201, so nothing after this runs
        // against a missing auction.
        ASSERT_NE(item, 0);
        // The review page's address; its user parameter has to match the signed-in user, or the
        // page shows no PlaceBid form.
        bidTarget = "/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=" + std::to_string(item)
            + "&maxbid=15.00&quant=1&user=demo";
    }

    // Pulls the hexadecimal key out of the review form. With no match, captured(1) is an empty
    // string, which the callers reject with ASSERT_FALSE(key.isEmpty()).
    static QString formKey(const QString& page)
    {
        static const QRegularExpression key(QStringLiteral("name=\"key\" value=\"([0-9a-f]+)\""));
        return key.match(page).captured(1);
    }

    // The confirmation's form body. It carries "mode=1", which the fault rules in later tests
    // match on, and which the review page's GET does not have.
    std::string confirmBody(const QString& key, const char* maxbid) const
    {
        return "MfcISAPICommand=MakeBid&mode=1&item=" + std::to_string(item) + "&maxbid=" + maxbid
            + "&quant=1&key=" + key.toStdString();
    }

    // Reads the simulator's bid record, oldest first; each entry has at_ms, user, amount, source
    // and outcome.
    QJsonArray bidLog() { return sim.get("/_sim/bids").json().array(); }

    SimTestServer sim;
    qint64 item = 0;
    std::string bidTarget;
};

TEST_F(SignInBidTest, SignInFormThenReviewConfirmAndResult)
{
    // Not signed in: the sign-in form, which will come back to the bid page.
    Reply r = sim.get(bidTarget);
    // Without a session the review address answers 200 with the sign-in form, not with a redirect.
    ASSERT_EQ(r.status, 200);
    for (const char* marker : { "SignInForm", "name=\"userid\"", "name=\"pass\"", "name=\"keepMeSignInOption\"",
             "Keep me signed in", "eBay User ID", "PageSignIn" })
        EXPECT_TRUE(r.body.contains(QLatin1String(marker))) << marker;
    // PlaceBid must be absent, so no bid form is ever shown before sign-in.
    EXPECT_FALSE(r.body.contains(QStringLiteral("PlaceBid")));

    // A wrong password shows the form again with an error line and sets no cookie.
    r = sim.signIn(QStringLiteral("demo"), QStringLiteral("wrong"), false, bidTarget);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.contains(QStringLiteral("SignInForm")));
    EXPECT_TRUE(r.body.contains(QStringLiteral("password you entered is incorrect")));
    // An empty Set-Cookie header means no session was made for the failed attempt.
    EXPECT_TRUE(r.header("Set-Cookie").empty());
    EXPECT_FALSE(r.body.contains(QStringLiteral("wrong"))); // the password is not echoed

    // The right one: a session cookie (HttpOnly, no lifetime with the box unchecked) and back to the bid page.
    r = sim.signIn(QStringLiteral("Demo"), QStringLiteral("demo-pass"), false, bidTarget);
    EXPECT_EQ(r.status, 302);
    EXPECT_EQ(r.header("Location"), bidTarget);
    const std::string cookie = r.header("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_EQ(cookie.find("Max-Age"), std::string::npos);
    EXPECT_EQ(cookie.find("Secure"), std::string::npos); // plain HTTP on loopback
    // signIn copied the "sid" value from Set-Cookie into sim.cookie, and every later request sends
    // it back.
    ASSERT_FALSE(sim.cookie.isEmpty());
    const QJsonArray sessions = sim.get("/_sim/sessions").json().array();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0].toObject().value("user").toString(), QStringLiteral("demo"));
    // Exactly one session exists, and it does not keep the user signed in.
    EXPECT_FALSE(sessions[0].toObject().value("keep_signed_in").toBool());

    r = sim.get(bidTarget);
    ASSERT_TRUE(r.body.contains(QStringLiteral("<form name=\"PlaceBid\"")));
    EXPECT_FALSE(r.body.contains(QStringLiteral("SignInForm")));
    // The key from this review page is reused for every later confirmation, including the one
    // refused after the end.
    const QString key = formKey(r.body);
    ASSERT_FALSE(key.isEmpty());

    // The bidder in the address must be the one signed in.
    r = sim.get("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=" + std::to_string(item)
        + "&maxbid=15.00&quant=1&user=someoneelse");
    // Signed in as demo, a review page for another bidder name offers no bid form.
    EXPECT_FALSE(r.body.contains(QStringLiteral("PlaceBid")));
    // A confirmation without the review's key places nothing.
    r = sim.post("/ws/eBayISAPI.dll", confirmBody(QStringLiteral("0000"), "15.00"));
    EXPECT_TRUE(r.body.contains(QStringLiteral("could not be confirmed")));
    EXPECT_TRUE(bidLog().isEmpty());

    // Confirmed 10 s before the end: high bidder, logged at its receipt time.
    sim.advanceSeconds(590);
    // The site clock only moves through advanceSeconds, so this reading is the exact receipt time
    // of the next post: start + 590 s, with 10 s left.
    const qint64 sent = sim.siteNowMs();
    r = sim.post("/ws/eBayISAPI.dll", confirmBody(key, "15.00"));
    EXPECT_TRUE(r.body.contains(QStringLiteral("You are the current high bidder")));
    QJsonArray log = bidLog();
    ASSERT_EQ(log.size(), 1);
    // at_ms comes back as a JSON double and is cast to qint64 for an exact match.
    EXPECT_EQ(qint64(log[0].toObject().value("at_ms").toDouble()), sent);
    EXPECT_EQ(log[0].toObject().value("user").toString(), QStringLiteral("demo"));
    EXPECT_EQ(log[0].toObject().value("amount").toString(), QStringLiteral("15.00"));
    EXPECT_EQ(log[0].toObject().value("source").toString(), QStringLiteral("web"));
    EXPECT_EQ(log[0].toObject().value("outcome").toString(), QStringLiteral("high_bidder"));

    // The last-second competitor comes in 3 s before the end and wins at 15.00 + 0.50.
    sim.advanceSeconds(8);
    // After 8 more seconds the clock is at 598 s. The page shows the competitor's price, 15.00 +
    // 0.50 = 15.50, because its maximum of 20 beats 15.00.
    r = sim.get("/aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(item));
    EXPECT_TRUE(r.body.contains(QStringLiteral("You have been outbid")));
    EXPECT_TRUE(r.body.contains(QStringLiteral("US $15.50")));
    log = bidLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].toObject().value("user").toString(), QStringLiteral("lastsec"));
    // The competitor is logged at its scheduled time, 597 s, not at the later clock: 597 − 590 = 7
    // s, so sent + 7000 ms.
    EXPECT_EQ(qint64(log[1].toObject().value("at_ms").toDouble()), sent + 7000);

    // At the end bids are refused, on the review page and at confirmation.
    sim.advanceSeconds(2);
    // At exactly 600 s the auction has ended, so the review page refuses even though the session
    // and key are still valid.
    r = sim.get(bidTarget);
    EXPECT_TRUE(r.body.contains(QStringLiteral("Bidding has ended")));
    EXPECT_FALSE(r.body.contains(QStringLiteral("PlaceBid")));
    r = sim.post("/ws/eBayISAPI.dll", confirmBody(key, "25.00"));
    EXPECT_TRUE(r.body.contains(QStringLiteral("Bidding has ended")));
    log = bidLog();
    // The refused confirmation at the end is the third entry, with outcome "ended"; it does not
    // change the result.
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2].toObject().value("outcome").toString(), QStringLiteral("ended"));
    EXPECT_EQ(sim.get("/_sim/auctions/" + std::to_string(item)).json().object().value("high_bidder").toString(),
        QStringLiteral("lastsec"));
}

TEST_F(SignInBidTest, KeepSignedInAndSignOut)
{
    // ru defaults to "/", so the redirect goes to the site root. The ticked box adds a Max-Age,
    // which makes the cookie persistent.
    Reply r = sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"), true);
    EXPECT_NE(r.header("Set-Cookie").find("Max-Age="), std::string::npos);
    EXPECT_EQ(r.header("Location"), "/");

    // Signing out answers with the sign-in form and expires the cookie with Max-Age=0, and the
    // server drops the session.
    r = sim.get("/ws/eBayISAPI.dll?SignOutConfirm");
    EXPECT_TRUE(r.body.contains(QStringLiteral("eBay User ID")));
    EXPECT_TRUE(r.body.contains(QStringLiteral("SignInForm")));
    EXPECT_NE(r.header("Set-Cookie").find("Max-Age=0"), std::string::npos);
    EXPECT_TRUE(sim.get("/_sim/sessions").json().array().isEmpty());

    // The old cookie no longer signs anybody in.
    r = sim.get(bidTarget);
    // sim.cookie still holds the old sid, so this request sends it. The server no longer knows it
    // and shows the sign-in form.
    EXPECT_TRUE(r.body.contains(QStringLiteral("SignInForm")));
    EXPECT_FALSE(r.body.contains(QStringLiteral("PlaceBid")));
}

TEST_F(SignInBidTest, ReturnAddressStaysOnTheSite)
{
    // An absolute address, a scheme-relative one, one with a backslash and a script scheme. Each
    // gets a 302 to "/" instead of the given return address.
    for (const char* ru : { "http://elsewhere.example/", "//elsewhere.example/x", "/\\elsewhere", "javascript:x" }) {
        const Reply r = sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"), false, ru);
        EXPECT_EQ(r.status, 302) << ru;
        EXPECT_EQ(r.header("Location"), "/") << ru;
    }
    // Credentials in an address are not accepted as a sign-in, and not logged.
    const Reply r = sim.get("/ws/eBayISAPI.dll?MfcISAPICommand=SignInWelcome&userid=demo&pass=demo-pass");
    // Sign-in by GET with credentials in the query is not served at all.
    EXPECT_EQ(r.status, 404);
    // The request log keeps the query with the password value masked, so the clear password
    // appears nowhere in it.
    const QString log = QString::fromUtf8(sim.get("/_sim/requests").json().toJson());
    EXPECT_FALSE(log.contains(QStringLiteral("demo-pass")));
    EXPECT_TRUE(log.contains(QStringLiteral("pass=***")));
}

} // namespace

TEST_F(SignInBidTest, AHeldAnswerComesAfterTheBidIsPlaced)
{
    // Signs in with the review page as return address, then takes its key, so the confirmation
    // below is valid.
    sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"), false, bidTarget);
    const QString key = formKey(sim.get(bidTarget).body);
    ASSERT_FALSE(key.isEmpty());
    // Only the confirmation is held: the bid page, a GET of the same path, is not.
    ASSERT_EQ(sim.postJson("/_sim/faults",
                     { { "match", "/ws/eBayISAPI.dll" }, { "method", "POST" }, { "body", "mode=1" }, { "mode", "hold" },
                         { "ms", 60000 } })
                  .status,
        200);
    // A GET of the same path with a 2000 ms timeout still answers, which shows the rule does not
    // catch the review page.
    EXPECT_FALSE(sim.get(bidTarget, 2000).failed);
    ASSERT_EQ(sim.get("/_sim/faults").json().array().size(), 1);

    // The client gives up long before the answer; the bid stands all the same.
    const Reply r = sim.post("/ws/eBayISAPI.dll", confirmBody(key, "15.00"), "application/x-www-form-urlencoded", 800);
    // The client times out after 800 ms with no answer, yet the server has already placed the bid.
    EXPECT_TRUE(r.failed);
    const QJsonArray log = bidLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].toObject().value("user").toString(), QStringLiteral("demo"));
    EXPECT_EQ(log[0].toObject().value("outcome").toString(), QStringLiteral("high_bidder"));
    bool held = false;
    for (const auto& e : sim.get("/_sim/requests").json().array())
        held = held || e.toObject().value("fault").toString() == QLatin1String("hold");
    EXPECT_TRUE(held);
}

TEST_F(SignInBidTest, AnUnrecordedConfirmationIsAnsweredButNeverStands)
{
    sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"), false, bidTarget);
    const QString key = formKey(sim.get(bidTarget).body);
    ASSERT_FALSE(key.isEmpty());
    // The "unrecorded" rule lets the server answer the confirmation as if the bid had been placed,
    // while recording nothing.
    ASSERT_EQ(sim.postJson("/_sim/faults",
                     { { "match", "/ws/eBayISAPI.dll" }, { "method", "POST" }, { "body", "mode=1" },
                         { "mode", "unrecorded" } })
                  .status,
        200);
    const Reply r = sim.post("/ws/eBayISAPI.dll", confirmBody(key, "15.00"), "application/x-www-form-urlencoded");
    ASSERT_FALSE(r.failed);
    // The answer text claims the high bid, so the client cannot tell that the bid was dropped.
    EXPECT_TRUE(r.body.contains(QStringLiteral("You are the current high bidder"))) << r.body.toStdString();

    EXPECT_TRUE(bidLog().isEmpty());
    const QString history = sim.get("/aw-cgi/eBayISAPI.dll?ViewBids&item=" + std::to_string(item)).body;
    EXPECT_TRUE(history.contains(QStringLiteral("<th>Bid Amount</th>")));
    // The history page is still a proper table, with its header but no row for demo.
    EXPECT_FALSE(history.contains(QStringLiteral("<td>demo</td>")));
    EXPECT_TRUE(quillet::readBidHistoryPage(history).bids.isEmpty());
    // bid_count stays 0, so the auction's own state agrees with the empty bid record and history
    // page.
    EXPECT_EQ(sim.get("/_sim/auctions/" + std::to_string(item)).json().object().value("bid_count").toInt(), 0);
}

// Three seeded bids on a private auction: anna77 at 9.00 (300 s ago), oscar at 30.00 retracted
// (200 s ago) and bert at 20.00 (100 s ago). Names are masked as first letter, "***", last letter,
// so anna77 shows as a***7 and bert as b***t.
TEST(BidHistoryPageTest, AmountsRetractionsAndPrivateBidders)
{
    SimTestServer sim;
    const qint64 item = sim.addAuction({ { "title", "Brass Compass" }, { "start_price", "5.00" },
        { "ends_in_seconds", 600 }, { "private_bidders", true },
        { "bids",
            QJsonArray { QJsonObject { { "user", "anna77" }, { "max", "9.00" }, { "seconds_ago", 300 } },
                QJsonObject { { "user", "oscar" }, { "max", "30.00" }, { "seconds_ago", 200 }, { "retracted", true } },
                QJsonObject { { "user", "bert" }, { "max", "20.00" }, { "seconds_ago", 100 } } } } });
    ASSERT_NE(item, 0);
    const QString page = sim.get("/aw-cgi/eBayISAPI.dll?ViewBids&item=" + std::to_string(item)).body;
    // Newest first; the standing high bid shows the price it holds (9.00 + 0.50), the others their maximum.
    const qsizetype bert = page.indexOf(QStringLiteral("<td>b***t</td><td>US $9.50</td>"));
    const qsizetype oscar = page.indexOf(QStringLiteral("<td>o***r</td><td><s>US $30.00</s> (retracted)</td>"));
    const qsizetype anna = page.indexOf(QStringLiteral("<td>a***7</td><td>US $9.00</td>"));
    EXPECT_GE(bert, 0) << page.toStdString();
    // The page lists newest first, so its positions run bert < oscar < anna.
    EXPECT_GT(oscar, bert);
    EXPECT_GT(anna, oscar);
    EXPECT_TRUE(page.contains(QStringLiteral("Listing is open.")));
    // The program's reader takes the page as the site meant it.
    const quillet::BidHistory read = quillet::readBidHistoryPage(page);
    ASSERT_TRUE(read.isBidHistoryPage);
    EXPECT_FALSE(read.ended);
    ASSERT_EQ(read.bids.size(), 3);
    // The reader returns bids oldest first, the reverse of the page order: index 0 is anna and
    // index 2 is bert.
    EXPECT_EQ(read.bids[0].bidder, QStringLiteral("a***7"));
    EXPECT_EQ(read.bids[0].amountCents, 900);
    EXPECT_TRUE(read.bids[1].retracted);
    EXPECT_EQ(read.bids[1].amountCents, 3000);
    EXPECT_EQ(read.bids[2].amountText, QStringLiteral("US $9.50"));
    // The reader also parsed each row's time, and anna's row, 300 s ago, comes before bert's, 100
    // s ago.
    EXPECT_TRUE(read.bids[0].time.isValid() && read.bids[0].time < read.bids[2].time);
    // The retracted bid never counted.
    EXPECT_EQ(sim.get("/_sim/auctions/" + std::to_string(item)).json().object().value("price").toString(),
        QStringLiteral("9.50"));
}
