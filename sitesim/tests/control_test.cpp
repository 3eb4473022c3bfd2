// The control interface, request log, planned faults and bad input from clients.
#include "support/SimTestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <chrono>

using namespace quillet::sitesim::testing;

namespace {

TEST(Control, AuctionsVersionAndState)
{
    SimTestServer sim;
    // Bad descriptions are refused with a reason.
    for (const char* body : { "not json", "[1,2]", R"({"start_price":"5","ends_in_seconds":60})",
             R"({"title":"x","start_price":"five","ends_in_seconds":60})", R"({"title":"x","start_price":"5"})",
             R"({"title":"x","ends_in_seconds":9,"layout":"odd"})",
             R"({"title":"x","ends_in_seconds":9,"bidders":[{"user":"a","max":"3"}]})" }) {
        // The bodies include text that is not JSON, a JSON array, objects without a title or an
        // end time, a price given as a word, an unknown layout and a bidder list; each must get
        // 400 and a non-empty error reason.
        const Reply r = sim.post("/_sim/auctions", body, "application/json");
        EXPECT_EQ(r.status, 400) << body;
        EXPECT_FALSE(r.json().object().value("error").toString().isEmpty()) << body;
    }
    // The item is given as a string, the price as a number and the end as an absolute time rather
    // than ends_in_seconds.
    const Reply created = sim.postJson("/_sim/auctions",
        { { "item", "4242" }, { "title", "Brass Bell" }, { "start_price", 2.5 }, { "ends_at", "2007-01-15 18:30:00" },
            { "category", 870 }, { "layout", "seller_box" } });
    ASSERT_EQ(created.status, 201);
    const QJsonObject a = created.json().object();
    EXPECT_EQ(a.value("item").toString(), QStringLiteral("4242"));
    // The end time comes back in the site's month-day-year display form with its zone
    // abbreviation, and 2.5 comes back as the two-decimal text "2.50".
    EXPECT_EQ(a.value("end_time").toString(), QStringLiteral("Jan-15-07 18:30:00 PST"));
    EXPECT_EQ(a.value("price").toString(), QStringLiteral("2.50"));
    EXPECT_EQ(a.value("layout").toString(), QStringLiteral("seller_box"));
    // Reusing item 4242, this time as a number, is refused, so the listing below still holds one
    // auction.
    EXPECT_EQ(
        sim.postJson("/_sim/auctions", { { "item", 4242 }, { "title", "Dup" }, { "ends_in_seconds", 5 } }).status, 400);
    EXPECT_EQ(sim.get("/_sim/auctions").json().array().size(), 1);
    EXPECT_EQ(sim.get("/_sim/auctions/999").status, 404);

    // A maximum of 4 over the 2.50 price with no rival bid makes anna the high bidder; a maximum
    // given as a word is a 400.
    const Reply bid = sim.postJson("/_sim/auctions/4242/bids", { { "user", "anna" }, { "max", "4" } });
    EXPECT_EQ(bid.json().object().value("result").toString(), QStringLiteral("high_bidder"));
    EXPECT_EQ(sim.postJson("/_sim/auctions/4242/bids", { { "user", "anna" }, { "max", "x" } }).status, 400);

    // The version file starts as "170". After the update it is served exactly as set, CRLF and
    // notes included, with a text/plain type; the rfind(..., 0) == 0 test allows a charset suffix.
    EXPECT_EQ(sim.get("/download/version.txt").body, QStringLiteral("170"));
    EXPECT_EQ(sim.postJson("/_sim/version", { { "text", "171\r\nnotes" } }).status, 200);
    const Reply version = sim.get("/download/version.txt");
    EXPECT_EQ(version.body, QStringLiteral("171\r\nnotes"));
    EXPECT_EQ(version.header("Content-Type").rfind("text/plain", 0), 0u);
    for (const char* page : { "/download.htm", "/tutorials/index.htm", "/member.php", "/" })
        EXPECT_EQ(sim.get(page).status, 200) << page;

    EXPECT_EQ(sim.postJson("/_sim/offset", { { "seconds", "ten" } }).status, 400);
    // The reply is the site state: the shifted site time and the same base address the server
    // printed.
    const QJsonObject state = sim.postJson("/_sim/offset", { { "seconds", -60 } }).json().object();
    EXPECT_EQ(state.value("site_time").toString(), QStringLiteral("2007-01-15 10:29:05.000"));
    EXPECT_EQ(state.value("base").toString(), sim.base());
    EXPECT_EQ(sim.get("/_sim/nothing").status, 404);
}

TEST(Control, RequestLogKeepsSiteRequestsWithReceiptTimes)
{
    SimTestServer sim;
    sim.get("/ws/eBayISAPI.dll?EbayTime");
    sim.advanceSeconds(2.25);
    sim.get("/no/such/page");
    const QJsonArray log = sim.get("/_sim/requests").json().array();
    // Two entries, because SiteServer::handle routes /_sim/ paths before anything is logged.
    ASSERT_EQ(log.size(), 2); // control requests are not logged
    EXPECT_EQ(log[0].toObject().value("target").toString(), QStringLiteral("/ws/eBayISAPI.dll?EbayTime"));
    EXPECT_EQ(log[0].toObject().value("status").toInt(), 200);
    EXPECT_EQ(log[0].toObject().value("at").toString(), QStringLiteral("2007-01-15 10:30:05.000"));
    EXPECT_EQ(log[1].toObject().value("status").toInt(), 404);
    // Receipt times come from the site clock, so advancing it by 2.25 s shows as 2250 ms between
    // the entries; "at" carries milliseconds too.
    EXPECT_EQ(qint64(log[1].toObject().value("at_ms").toDouble() - log[0].toObject().value("at_ms").toDouble()), 2250);
    // since=1 leaves only the second entry.
    EXPECT_EQ(sim.get("/_sim/requests?since=1").json().array().size(), 1);
}

TEST(Control, PlannedResetsAndHangs)
{
    SimTestServer sim;
    EXPECT_EQ(sim.postJson("/_sim/faults", { { "match", "/x" }, { "mode", "explode" } }).status, 400);
    // Control paths cannot carry faults; they bypass fault matching on the server.
    EXPECT_EQ(sim.postJson("/_sim/faults", { { "match", "/_sim/state" }, { "mode", "hang" } }).status, 400);

    // Two resets: the answer is cut off half way, twice; then the page comes whole.
    ASSERT_EQ(
        sim.postJson("/_sim/faults", { { "match", "/ws/eBayISAPI.dll?EbayTime" }, { "mode", "reset" }, { "count", 2 } })
            .status,
        200);
    // A reset sends half the body and then drops the connection, so the client sees a failure
    // rather than a short page.
    EXPECT_TRUE(sim.get("/ws/eBayISAPI.dll?EbayTime").failed);
    // A target the fault does not match is served normally and does not use up the count.
    EXPECT_EQ(sim.get("/download/version.txt").status, 200); // other paths are untouched
    EXPECT_TRUE(sim.get("/ws/eBayISAPI.dll?EbayTime").failed);
    // With both resets used, the page arrives whole, closing tag included.
    const Reply whole = sim.get("/ws/eBayISAPI.dll?EbayTime");
    EXPECT_FALSE(whole.failed);
    EXPECT_TRUE(whole.body.contains(QStringLiteral("</html>")));

    // A hang outlasts the client's patience, then ends by itself.
    sim.postJson("/_sim/faults", { { "match", "/aw-cgi/" }, { "mode", "hang" }, { "ms", 1500 } });
    EXPECT_EQ(sim.get("/_sim/faults").json().array().size(), 1);
    const auto start = std::chrono::steady_clock::now();
    // The client gives up after 300 ms, well before the 1500 ms hang ends, and must return in
    // under a second.
    EXPECT_TRUE(sim.get("/aw-cgi/eBayISAPI.dll?ViewItem&item=1", 300).failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The hang waits on a condition variable that releases the site lock, so this request is
    // answered while the first may still be held; the fault has already been used up.
    EXPECT_FALSE(sim.get("/aw-cgi/eBayISAPI.dll?ViewItem&item=1").failed);

    const QJsonArray log = sim.get("/_sim/requests").json().array();
    int resets = 0, hangs = 0;
    for (const auto& e : log) {
        // The comparison results add as 0 or 1, counting the fault name that each log entry
        // recorded.
        resets += e.toObject().value("fault").toString() == QLatin1String("reset");
        hangs += e.toObject().value("fault").toString() == QLatin1String("hang");
    }
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(hangs, 1);
    // Both faults have been used up, so the list is empty.
    EXPECT_TRUE(sim.get("/_sim/faults").json().array().isEmpty());
}

TEST(Control, HangEndsAtShutdown)
{
    auto sim = std::make_unique<SimTestServer>();
    sim->postJson("/_sim/faults", { { "match", "/" }, { "mode", "hang" }, { "ms", 60000 } });
    // The client's 30 s timeout is shorter than the 60 s hang, so the join below cannot wait a
    // full minute.
    std::thread client([&] { sim->get("/", 30000); });
    // The log keeps the request unanswered (status 0) while the fault holds it.
    const auto held = [&sim] {
        for (const QJsonValue& e : sim->get("/_sim/requests").json().array()) {
            if (e.toObject().value("target").toString() == QLatin1String("/")
                && e.toObject().value("status").toInt() == 0)
                return true;
        }
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 20 ms for at most 20 s, since the client thread may not have connected yet.
    while (!held() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(held()) << "the request never reached the server";
    const auto start = std::chrono::steady_clock::now();
    // Destroying the server calls stop(), which sets shuttingDown and wakes the hang; the held
    // request then gets a 503, and the whole shutdown must take under 5 s.
    sim.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    client.join();
}

TEST(BadInput, ErrorPagesNeverACrash)
{
    SimTestServer sim;
    sim.postJson("/_sim/accounts", { { "user", "demo" }, { "password", "demo-pass" } });
    const qint64 item = sim.addAuction({ { "title", "Vase" }, { "ends_in_seconds", 600 } });
    sim.signIn(QStringLiteral("demo"), QStringLiteral("demo-pass"));
    const std::string bid = "/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=" + std::to_string(item);

    // The cases cover words, negatives and empty values as bid amounts; a bid under the price; a
    // quantity of 2; non-numeric or undecodable item numbers; a bad escape; unbalanced search
    // syntax with junk prices, which still gives a result page; unknown commands; and a path
    // climbing above the root.
    const struct {
        std::string target;
        const char* expect;
    } cases[] = {
        { bid + "&maxbid=ten&quant=1&user=demo", "Invalid bid amount" },
        { bid + "&maxbid=-5&quant=1&user=demo", "Invalid bid amount" },
        { bid + "&maxbid=&quant=1&user=demo", "Invalid bid amount" },
        { bid + "&maxbid=0.50&quant=1&user=demo", "Your bid is too low" },
        { bid + "&maxbid=10&quant=2&user=demo", "Invalid Quantity" },
        { "/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=x&maxbid=10&quant=1", "Invalid Item" },
        { "/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=%ff%fe&maxbid=%zz&quant=1", "Invalid Item" },
        { "/aw-cgi/eBayISAPI.dll?ViewBids&item=abc", "Invalid Item" },
        { "/search/search.dll?MfcISAPICommand=Nonsense", "Unknown search command" },
        { "/search/search.dll?MfcISAPICommand=GetResult&query=%28%29-%28&minPrice=abc&maxPrice=%ff&category0=zz",
            "items found" },
        { "/ws/eBayISAPI.dll?Whatever", "Page Not Found" },
        { "/../../etc/passwd", "Page Not Found" },
    };
    // Each answer must arrive whole and show the expected message, and none may get as far as a
    // page containing PlaceBid.
    for (const auto& c : cases) {
        const Reply r = sim.get(c.target);
        EXPECT_FALSE(r.failed) << c.target;
        EXPECT_TRUE(r.body.contains(QLatin1String(c.expect))) << c.target;
        EXPECT_FALSE(r.body.contains(QStringLiteral("PlaceBid"))) << c.target;
    }

    // Huge headers and bodies are refused at the door; the site keeps serving.
    httplib::Client client("127.0.0.1", sim.port());
    // A 200000-byte header may be refused with a 4xx or with a dropped connection, so either
    // outcome passes.
    const auto huge = client.Get("/", { { "X-Filler", std::string(200000, 'a') } });
    EXPECT_TRUE(!huge || (huge->status >= 400 && huge->status < 500));
    // One MiB is far over the server's 64 KiB payload limit.
    const auto big = client.Post("/ws/eBayISAPI.dll", std::string(1 << 20, 'a'), "application/x-www-form-urlencoded");
    EXPECT_TRUE(!big || (big->status >= 400 && big->status < 500));
    // Truncated JSON reaches the control API and gets 400, not a crash.
    const auto garbage = client.Post("/_sim/auctions", "{\"title\":", "application/json");
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 400);
    // A normal page still answers 200, showing the server survived all of the above.
    EXPECT_EQ(sim.get("/ws/eBayISAPI.dll?EbayTime").status, 200);
}

} // namespace
