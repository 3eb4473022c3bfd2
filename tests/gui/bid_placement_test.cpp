// Placing bids and renewing the sign-in through the real browser engine
// against the auction-site simulator: the sign-in form filled with the
// stay-signed-in box unchecked, the password never in an address, the browser's
// cookies shared with page downloads, and placements that end early when the
// page hangs, the site goes away or the program is ending.
#include "bidding/ui/BidPlacement.h"
#include "bidding/ui/BrowserAutomation.h"
#include "bidding/ui/BrowserCookieMirror.h"
#include "bidding/ui/BrowserProfile.h"
#include "bidding/ui/WebBrowser.h"
#include "common/Lifecycle.h"
#include "retrieval/NetworkSession.h"
#include "support/LoopbackHttpServer.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/MiniBrowserWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// The account name the seed registers; it is expected to appear in the bid page address, while the
// password below must not.
const QString kUser = QStringLiteral("anna77");
// Must match the seed's account. The tests search every logged request target and the window's
// event log for this text, to show it travelled only in a form body.
const QString kPassword = QStringLiteral("Pw-secret-4711");

// SetUp writes this to seed.json and passes it to the simulator with --seed. It holds one account
// and two auctions ending 7200 s (two hours) out, so both items stay open through every placement
// here.
const char* kSeed = R"({
  "accounts": [ { "user": "anna77", "password": "Pw-secret-4711" } ],
  "auctions": [
    { "item": 2001, "title": "Blue Glass Vase", "start_price": "5.00", "ends_in_seconds": 7200 },
    { "item": 2002, "title": "Art Deco Lamp", "start_price": "20.00", "ends_in_seconds": 7200 }
  ]
})";

// Runs the event loop until done() holds or the bound passes.
bool serveUntil(const std::function<bool()>& done, int boundMs = 20000)
{
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(boundMs);
    // The poll checks done() every 20 ms. Once the single-shot bound has fired, isActive() turns
    // false and the next poll quits the loop, so a timeout overshoots by at most one poll
    // interval.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || !bound.isActive())
            loop.quit();
    });
    poll.start(20);
    // When done() already holds, the loop is never entered.
    if (!done())
        loop.exec();
    // The result is done() read again after the loop, so a wait that hit the bound returns false
    // to the caller.
    return done();
}

// Each test gets a fresh simulator, browser profile, mini browser window and cookie mirror. The
// statuses list records every statusText the placement emits, in order, for exact comparison.
class BidPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lifecycle is reset on both sides of each test, so an ending begun in one test (the
        // countdown one) cannot make a later placement stop at once.
        Lifecycle::resetForTests();
        const QString seed = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
        sim = std::make_unique<SimRun>(
            QStringList { QStringLiteral("--seed"), seed, QStringLiteral("--hang-max"), QStringLiteral("30") });
        // A fatal failure here skips the test body, so no test runs against a simulator that
        // failed to start.
        ASSERT_TRUE(sim->started());
        profile = createBrowserProfile();
        window = std::make_unique<MiniBrowserWindow>(*profile);
        // The mirror copies the browser profile's cookies into the NetworkSession's jar, which is
        // how download() later sees a sign-in made in the browser. It refers to the profile's
        // cookie store, so it must be torn down before the profile.
        mirror = std::make_unique<BrowserCookieMirror>(*profile->cookieStore(), session.cookieJar());
        const QString base = sim->base();
        // Both roles in Sites point at the simulator. The sign-out test replaces only the second,
        // the sign-in server's role.
        placement().setSites([base] { return BidPlacement::Sites { base, base }; });
        // Connected first, so handlers that tests connect later run after the text is already
        // recorded.
        QObject::connect(
            &placement(), &BidPlacement::statusText, &placement(), [this](const QString& text) { statuses << text; });
    }

    void TearDown() override
    {
        // Reverse order of building: the mirror and the window both refer to the profile, so the
        // profile goes last.
        mirror.reset();
        window.reset();
        profile.reset();
        Lifecycle::resetForTests();
    }

    // Owned by the window, so it is valid only while the window exists.
    BidPlacement& placement() { return window->placement(); }

    // A page download as the item updates make it, through the shared session.
    QString download(const QString& pathAndQuery)
    {
        // Uses the same session whose cookie jar the mirror fills, so the simulator sees whatever
        // sign-in cookies the browser received.
        QNetworkReply* reply = session.manager().get(QNetworkRequest(QUrl(sim->base() + pathAndQuery)));
        // If the reply never finishes within serveUntil's 20 s bound, readAll returns only what
        // has arrived, possibly nothing.
        serveUntil([reply] { return reply->isFinished(); });
        const QString text = QString::fromLatin1(reply->readAll());
        reply->deleteLater();
        return text;
    }

    // Keeps only the simulator's bids whose source is "web", the ones placed through the bid page.
    // Counting them shows whether a placement actually submitted.
    QJsonArray webBids()
    {
        QJsonArray bids;
        for (const QJsonValue& bid : sim->get(QStringLiteral("bids")).array()) {
            if (bid[QStringLiteral("source")].toString() == QLatin1String("web"))
                bids.append(bid);
        }
        return bids;
    }

    // Every request the simulator logged, each as "METHOD target", for example "GET
    // /ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=2001&...".
    QStringList requestTargets()
    {
        QStringList targets;
        for (const QJsonValue& r : sim->get(QStringLiteral("requests")).array())
            targets << r[QStringLiteral("method")].toString() + QLatin1Char(' ')
                    + r[QStringLiteral("target")].toString();
        return targets;
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
    NetworkSession session;
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<MiniBrowserWindow> window;
    std::unique_ptr<BrowserCookieMirror> mirror;
    QStringList statuses;
};

} // namespace

TEST_F(BidPlacementTest, BidNowSignsInThroughTheFormThenBidsSignedIn)
{
    // The failure text is printed only when the placement returns false, to show where it stopped.
    ASSERT_TRUE(placement().placeBid(kUser, kPassword, QStringLiteral("25.00"), QStringLiteral("2001"), false, 0))
        << qPrintable(placement().lastResult().failure);
    const PlacementResult first = placement().lastResult();
    EXPECT_TRUE(first.ranToEnd);
    EXPECT_TRUE(first.signedIn);
    EXPECT_TRUE(first.confirmationFound);
    EXPECT_TRUE(first.confirmationSubmitted);
    EXPECT_TRUE(first.submittedAtLocal.isValid());
    EXPECT_EQ(first.answerTitle, QStringLiteral("eBay - Bid Confirmation"));
    // kLogin appears because the bid page came with the sign-in form; the second placement below
    // lacks it.
    EXPECT_EQ(statuses, (QStringList { BidPlacement::kPreparingBid, BidPlacement::kLogin, BidPlacement::kBidding }));

    QJsonArray bids = webBids();
    ASSERT_EQ(bids.size(), 1);
    EXPECT_EQ(bids[0][QStringLiteral("item")].toString(), QStringLiteral("2001"));
    EXPECT_EQ(bids[0][QStringLiteral("user")].toString(), kUser);
    EXPECT_EQ(bids[0][QStringLiteral("amount")].toString(), QStringLiteral("25.00"));

    // The stay-signed-in box went unchecked: the session ends with the browser.
    const QJsonArray sessions = sim->get(QStringLiteral("sessions")).array();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_FALSE(sessions[0][QStringLiteral("keep_signed_in")].toBool());

    // The password went only in the form's body.
    const QStringList targets = requestTargets();
    // The bid page address carries item, amount, quantity and user name; the loop below proves no
    // target carries the password.
    EXPECT_TRUE(targets.contains(QStringLiteral("GET /ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=2001&maxbid=25.00"
                                                "&quant=1&user=anna77")))
        << qPrintable(targets.join(QLatin1Char('\n')));
    for (const QString& target : targets)
        EXPECT_FALSE(target.contains(kPassword)) << qPrintable(target);
    EXPECT_FALSE(window->eventLog()->toPlainText().contains(kPassword));
    // The event log does record page events, so the password check above is not vacuous.
    EXPECT_TRUE(window->eventLog()->toPlainText().contains(QStringLiteral("WebBrowser1_DocumentComplete")));
    // Only the 9-character "Elapsed: " prefix of panel 3 is fixed; the time after it varies.
    EXPECT_EQ(window->statusPanel(3)->text().left(9), QStringLiteral("Elapsed: "));

    // The sign-in reaches the page downloads: the item page knows the bidder.
    const QString item = download(QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=2001"));
    // On failure, the first 400 characters of the page are printed.
    EXPECT_TRUE(item.contains(QStringLiteral("You are the current high bidder"))) << qPrintable(item.left(400));

    // Signed in now: the next bid page has no sign-in form to fill.
    statuses.clear();
    // Same profile, so the cookie from the first sign-in still holds. signedIn false means no form
    // was filled this time.
    ASSERT_TRUE(placement().placeBid(kUser, kPassword, QStringLiteral("31.50"), QStringLiteral("2002"), false, 0));
    EXPECT_FALSE(placement().lastResult().signedIn);
    EXPECT_EQ(statuses, (QStringList { BidPlacement::kPreparingBid, BidPlacement::kBidding }));
    bids = webBids();
    ASSERT_EQ(bids.size(), 2);
    EXPECT_EQ(bids[1][QStringLiteral("item")].toString(), QStringLiteral("2002"));
}

TEST_F(BidPlacementTest, ExpiredSessionIsRenewedThroughTheBrowser)
{
    // Signed in once, through a bid.
    ASSERT_TRUE(placement().placeBid(kUser, kPassword, QStringLiteral("9.00"), QStringLiteral("2001"), false, 0));
    // An empty body expires the simulator's sessions. The check after it proves the shared jar now
    // gets the sign-in page, marked by PageSignIn.
    sim->post(QStringLiteral("sessions/expire"), QJsonDocument(QJsonObject {}));
    ASSERT_TRUE(
        download(QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=2001")).contains(QStringLiteral("PageSignIn")));

    statuses.clear();
    // Expected statuses: kLoginRequired first, then kLogin and kSignedInAgain once the form went
    // through.
    ASSERT_TRUE(placement().renewSignIn(kUser, kPassword));
    EXPECT_EQ(
        statuses, (QStringList { BidPlacement::kLoginRequired, BidPlacement::kLogin, BidPlacement::kSignedInAgain }));
    // Downloaded through the shared jar again, so the renewed browser cookie must have reached it
    // via the mirror.
    const QString item = download(QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=2001"));
    EXPECT_FALSE(item.contains(QStringLiteral("PageSignIn")));
    EXPECT_TRUE(item.contains(QStringLiteral("You are the current high bidder")));
    for (const QString& target : requestTargets())
        EXPECT_FALSE(target.contains(kPassword)) << qPrintable(target);
}

TEST_F(BidPlacementTest, SignOutPageWithoutItsTextLeavesLoginRequired)
{
    // Only the sign-in server's role points elsewhere: a site whose sign-out page never shows the text.
    LoopbackHttpServer other;
    ASSERT_TRUE(other.isListening());
    // Only the sign-out confirmation path is served, with a page lacking the text the renewal
    // looks for.
    other.route("/ws/eBayISAPI.dll?SignOutConfirm", HttpResponse::page("<html><body><p>Maintenance</p></body></html>"));
    const QString base = sim->base();
    const QString otherBase = other.url(QString());
    placement().setSites([base, otherBase] { return BidPlacement::Sites { base, otherBase }; });
    // A 5 s bound per load keeps the repeated loads of the sign-out page short.
    window->automation().setPageBoundMs(5000);
    EXPECT_FALSE(placement().renewSignIn(kUser, kPassword));
    // The renewal gives up before it would emit kLogin.
    EXPECT_EQ(statuses, QStringList { BidPlacement::kLoginRequired });
    // Three hits means every load reached the server and settled, rather than being cut off.
    EXPECT_EQ(other.hits("/ws/eBayISAPI.dll?SignOutConfirm"), 3) << "three loads, each settled";
}

TEST_F(BidPlacementTest, HangingBidPageEndsThePlacement)
{
    // 1.5 s per page load, while the fault below holds up to ten matching requests for 25000 ms
    // each.
    window->automation().setPageBoundMs(1500);
    sim->post(QStringLiteral("faults"),
        QJsonDocument(
            QJsonObject { { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid") },
                { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 10 },
                { QStringLiteral("ms"), 25000 } }));
    // Other work goes on while the placement waits.
    bool servedDuringPlacement = false;
    // Fires 300 ms in, while placeBid is still running. It can only run if placeBid keeps the
    // event loop turning, and it records whether the placement was driving the browser at that
    // moment.
    QTimer::singleShot(300, [&] { servedDuringPlacement = placement().drivingBrowser(); });

    EXPECT_FALSE(placement().placeBid(kUser, kPassword, QStringLiteral("25.00"), QStringLiteral("2001"), false, 0));
    EXPECT_FALSE(placement().lastResult().ranToEnd);
    EXPECT_FALSE(placement().lastResult().confirmationSubmitted);
    EXPECT_EQ(placement().lastResult().failure, QStringLiteral("the bid page did not load"));
    // Each load attempt emits kPreparingBid once, so the count equals kLoadAttempts.
    EXPECT_EQ(statuses.count(BidPlacement::kPreparingBid), BidPlacement::kLoadAttempts);
    EXPECT_TRUE(servedDuringPlacement);
    EXPECT_FALSE(placement().drivingBrowser());
    EXPECT_EQ(webBids().size(), 0);
}

TEST_F(BidPlacementTest, SiteGoneMidPlacementSubmitsNothing)
{
    // The site goes away once the bid page (with its sign-in form) is there.
    QObject::connect(&placement(), &BidPlacement::statusText, &placement(), [this](const QString& text) {
        if (text == BidPlacement::kPreparingBid)
            sim->stop();
    });
    // The return value is not checked; only the absence of a submission and the final status
    // matter.
    placement().placeBid(kUser, kPassword, QStringLiteral("25.00"), QStringLiteral("2001"), false, 0);
    const PlacementResult result = placement().lastResult();
    EXPECT_FALSE(result.confirmationSubmitted) << "the engine's error page has no confirmation form";
    EXPECT_FALSE(result.confirmationFound);
    EXPECT_FALSE(placement().drivingBrowser());
    // kBidding is the last status: the placement got past sign-in before finding no confirmation
    // form.
    EXPECT_EQ(statuses.last(), BidPlacement::kBidding);
}

TEST_F(BidPlacementTest, EndingDuringTheCountdownSendsNothingMore)
{
    // Shown so grab() draws the real window into the screenshot.
    window->show();
    QString shot;
    int countdownTexts = 0;
    QObject::connect(&placement(), &BidPlacement::statusText, &placement(), [&](const QString& text) {
        // Acts only on the second countdown text, so at least one countdown step has already been
        // shown.
        if (!text.startsWith(QLatin1String(" Counting Down: ")) || ++countdownTexts != 2)
            return;
        // Screenshots go to QUILLET_TEST_ARTIFACTS when set, otherwise to the temporary folder.
        const QString folder = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(folder);
        shot = folder + QStringLiteral("/mini-browser-countdown.png");
        window->grab().save(shot);
        // As the program's own way out does it.
        Lifecycle::beginEnding();
        QCoreApplication::exit(0);
    });
    // Unlike the other placements this passes true as the fifth argument, and the handler above
    // sees countdown texts.
    EXPECT_FALSE(placement().placeBid(kUser, kPassword, QStringLiteral("25.00"), QStringLiteral("2001"), true, 0));
    EXPECT_EQ(placement().lastResult().failure, QStringLiteral("the program is ending"));
    EXPECT_FALSE(placement().lastResult().confirmationSubmitted);
    EXPECT_EQ(countdownTexts, 2);
    // Panel 2 keeps the last countdown text after the placement ends.
    EXPECT_TRUE(window->statusPanel(2)->text().startsWith(QLatin1String(" Counting Down: ")));
    EXPECT_TRUE(QFile::exists(shot));

    // Let the event loops run again for the checks.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    Lifecycle::resetForTests();
    EXPECT_EQ(webBids().size(), 0);
    // No POST carrying MakeBid may have reached the simulator, even though the request log is read
    // after the ending.
    for (const QString& target : requestTargets())
        EXPECT_FALSE(
            target.startsWith(QLatin1String("POST /ws/eBayISAPI.dll")) && target.contains(QLatin1String("MakeBid")))
            << qPrintable(target);
}

// Pages a site might show instead of the expected form: the placement ends at the missing element.
TEST_F(BidPlacementTest, SignInFormWithMissingElementsEndsThePlacement)
{
    struct Case {
        const char* name;
        QByteArray body;
    };
    // Each body lacks one piece the sign-in needs: the password field, the stay-signed-in checkbox
    // behind its text, or a form named SignInForm.
    const Case cases[] = {
        { "no password field",
            "<form name=\"SignInForm\" method=\"post\" action=\"/x\"><input name=\"userid\"></form>" },
        { "stay-signed-in text without its box",
            "<form name=\"SignInForm\" method=\"post\" action=\"/x\"><input name=\"userid\"><input name=\"pass\" "
            "type=\"password\"> Keep me signed in</form>" },
        { "marker text without a form",
            "<p>Please use the SignInForm below.</p><input name=\"userid\"><input "
            "name=\"pass\">" },
    };
    for (const Case& c : cases) {
        // A fresh loopback site for each case, serving only the bid address for item 7 at 1.00, so
        // the placement's first load gets that case's page.
        LoopbackHttpServer site;
        ASSERT_TRUE(site.isListening());
        const QByteArray target = "/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=7&maxbid=1.00&quant=1&user=anna77";
        site.route(target, HttpResponse::page("<html><body>" + c.body + "</body></html>"));
        const QString base = site.url(QString());
        placement().setSites([base] { return BidPlacement::Sites { base, base }; });
        statuses.clear();
        EXPECT_FALSE(placement().placeBid(kUser, kPassword, QStringLiteral("1.00"), QStringLiteral("7"), false, 0))
            << c.name;
        EXPECT_EQ(placement().lastResult().failure, QStringLiteral("the sign-in form is incomplete")) << c.name;
        EXPECT_EQ(statuses, (QStringList { BidPlacement::kPreparingBid, BidPlacement::kLogin })) << c.name;
        // "/x" is the form's action; zero hits means no partial sign-in was posted.
        EXPECT_EQ(site.hits("/x"), 0) << c.name << ": nothing sent";
    }
}
