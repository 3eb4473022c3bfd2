// Bid runs on pages of their own through the real browser engine against the
// auction-site simulator: sign-in through the form (password only in the form,
// stay-signed-in unchecked, one sign-in serving the other runs), snipes that
// overlap and each confirm at their own moment on the site clock, a modal
// dialog that cannot hold a confirmation, and runs that end without sending:
// an auction over at the start, a bid page that hangs past the end, a run
// abandoned as the program ends.
#include "bidding/BidResult.h"
#include "bidding/SignInGate.h"
#include "bidding/ui/BidRunner.h"
#include "bidding/ui/SignInRenewal.h"
#include "browser/ui/BrowserCookieMirror.h"
#include "browser/ui/BrowserProfile.h"
#include "common/Lifecycle.h"
#include "retrieval/NetworkSession.h"
#include "site/BidAddresses.h"
#include "support/EventWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kUser = QStringLiteral("anna77");
const QString kPassword = QStringLiteral("Pw-secret-4711");

const char* kSeed = R"({
  "accounts": [ { "user": "anna77", "password": "Pw-secret-4711" } ],
  "auctions": [
    { "item": 2001, "title": "Blue Glass Vase", "start_price": "5.00", "ends_in_seconds": 7200 },
    { "item": 2002, "title": "Art Deco Lamp", "start_price": "20.00", "ends_in_seconds": 7200 }
  ]
})";

QString itemOf(const QJsonObject& json)
{
    const QJsonValue item = json[QStringLiteral("item")];
    return item.isString() ? item.toString() : QString::number(item.toInteger());
}

// The sign-in form goes as a POST to the sign-in address.
int signInPosts(const QStringList& targets)
{
    return int(targets.filter(QStringLiteral("POST /ws/eBayISAPI.dll?co_partnerId")).size());
}

class BidPageRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        const QString seed = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
        sim = std::make_unique<SimRun>(
            QStringList { QStringLiteral("--seed"), seed, QStringLiteral("--hang-max"), QStringLiteral("60") });
        ASSERT_TRUE(sim->started());
        profile = createBrowserProfile();
        mirror = std::make_unique<BrowserCookieMirror>(*profile->cookieStore(), session.cookieJar());
        const QString base = sim->base();
        BidRunContext context;
        context.profile = [this]() -> QWebEngineProfile& { return *profile; };
        context.session = &session;
        context.itemPageUrl = [base](const QString& item) {
            return base + QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=") + item;
        };
        context.bidBase = [base] { return base; };
        context.userName = [] { return kUser; };
        context.password = [this] { return password; };
        // The simulator runs on the local clock.
        context.siteNow = [this] { return QDateTime::currentDateTime().addMSecs(siteSkewMs); };
        context.leadMs = [this] { return leadMs; };
        context.thresholdSeconds = [this] { return double(leadMs) / 1000 + 120; };
        context.rowEnd = [this](const QString& item) -> std::optional<QDateTime> {
            if (!ends.contains(item))
                return std::nullopt;
            return ends.value(item);
        };
        context.measureClock = [this](std::function<void()> measured) {
            ++measurements;
            if (measureMs > 0)
                QTimer::singleShot(measureMs, std::move(measured));
            else
                measured();
        };
        context.snipeAllowed = [this] { return snipeAllowed; };
        context.groupWon = [this](const QString& item) { return groupWon.contains(item); };
        context.rowMaxBid = [this](const QString& item) -> std::optional<QString> {
            if (!rows.contains(item))
                return std::nullopt;
            return rows.value(item);
        };
        context.clock = &Clock::system();
        runner = std::make_unique<BidRunner>(std::move(context));
        QObject::connect(runner.get(), &BidRunner::statusText, [this](const QString& text) { statuses << text; });
        QObject::connect(runner.get(), &BidRunner::countdownText, [this](const QString& text) { statuses << text; });
    }

    void TearDown() override
    {
        runner.reset();
        mirror.reset();
        profile.reset();
        Lifecycle::resetForTests();
    }

    // A new auction ending that many milliseconds from now; its end as the site prints it.
    QString auction(qint64 endsInMs, const QJsonObject& extra = {})
    {
        const QDateTime end = QDateTime::currentDateTime().addMSecs(endsInMs);
        const QString endText = end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QJsonObject body { { QStringLiteral("title"), QStringLiteral("Run test item") },
            { QStringLiteral("start_price"), QStringLiteral("5.00") }, { QStringLiteral("ends_at"), endText } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body.insert(it.key(), it.value());
        const QJsonObject made = sim->post(QStringLiteral("auctions"), QJsonDocument(body)).object();
        const QString item = itemOf(made);
        ends[item] = QDateTime::fromString(endText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return item;
    }

    void place(const QString& item, const QString& amount, bool sniping)
    {
        rows[item] = QStringLiteral("B: ") + amount;
        runner->place(
            { item, amount, sniping, 0 }, [this, item](const PlacementOutcome& outcome) { outcomes[item] = outcome; });
    }

    PlacementOutcome snipeWithForm(LoopbackHttpServer& site, const QString& item, const QByteArray& form);

    QJsonArray webBids()
    {
        QJsonArray bids;
        for (const QJsonValue& bid : sim->get(QStringLiteral("bids")).array()) {
            if (bid[QStringLiteral("source")].toString() == QLatin1String("web"))
                bids.append(bid);
        }
        return bids;
    }

    // Site time (ms since the epoch) the bid on item reached the site; -1 when none did.
    qint64 bidReceivedMs(const QString& item)
    {
        for (const QJsonValue& bid : webBids()) {
            if (itemOf(bid.toObject()) == item)
                return bid[QStringLiteral("at_ms")].toInteger();
        }
        return -1;
    }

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
    std::unique_ptr<BrowserCookieMirror> mirror;
    std::unique_ptr<BidRunner> runner;
    qint64 leadMs = 0;
    bool snipeAllowed = true;
    QSet<QString> groupWon; // items another row of whose snipe group is won
    QString password = kPassword;
    QHash<QString, QString> rows; // the rows' "My Max Bid" as the runs see them
    int measurements = 0;
    qint64 measureMs = 0; // how long a measurement of the site clock takes
    qint64 siteSkewMs = 0; // how far the site clock as measured is off the site's own
    QHash<QString, QDateTime> ends;
    QHash<QString, PlacementOutcome> outcomes;
    QStringList statuses;
};

} // namespace

TEST_F(BidPageRunTest, BidNowSignsInThroughTheFormOnceAndBids)
{
    place(QStringLiteral("2001"), QStringLiteral("25.00"), false);
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(QStringLiteral("2001")); }, 60));
    const PlacementOutcome first = outcomes.value(QStringLiteral("2001"));
    EXPECT_TRUE(first.completed) << qPrintable(first.failure);
    EXPECT_TRUE(first.confirmationSubmitted);
    EXPECT_EQ(first.answerTitle, QStringLiteral("eBay - Bid Confirmation"));
    EXPECT_TRUE(statuses.contains(PageBidRun::kLogin));
    EXPECT_TRUE(statuses.contains(PageBidRun::kBidding));

    const QJsonArray bids = webBids();
    ASSERT_EQ(bids.size(), 1);
    EXPECT_EQ(bids[0][QStringLiteral("user")].toString(), kUser);
    EXPECT_EQ(bids[0][QStringLiteral("amount")].toString(), QStringLiteral("25.00"));
    // The session left by the form does not last beyond the browser's run.
    const QJsonArray sessions = sim->get(QStringLiteral("sessions")).array();
    ASSERT_FALSE(sessions.isEmpty());
    EXPECT_FALSE(sessions[0][QStringLiteral("keep_signed_in")].toBool());
    for (const QString& target : requestTargets())
        EXPECT_FALSE(target.contains(kPassword)) << qPrintable(target);

    // Signed in now: the next run goes straight to its bid.
    statuses.clear();
    place(QStringLiteral("2002"), QStringLiteral("31.50"), false);
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(QStringLiteral("2002")); }, 60));
    EXPECT_TRUE(outcomes.value(QStringLiteral("2002")).confirmationSubmitted);
    EXPECT_FALSE(statuses.contains(PageBidRun::kLogin));
}

TEST_F(BidPageRunTest, OverlappingSnipesEachConfirmAtTheirOwnMomentWhileADialogIsOpen)
{
    // Three auctions ending 1 s apart, all armed at once, none signed in yet:
    // one run signs in, the others wait for it and find themselves signed in.
    leadMs = 1000;
    const QString a = auction(21'000);
    const QString b = auction(22'000);
    const QString c = auction(23'000);
    for (const QString& item : { a, b, c })
        place(item, QStringLiteral("40.00"), true);
    EXPECT_EQ(runner->count(), 3);

    // A modal message box is open over the moments; its loop must not hold them.
    bool dialogOpenAtEnd = false;
    QTimer::singleShot(8000, [&] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Quillet Sniper"), QStringLiteral("Modal"));
        QTimer::singleShot(17'000, &box, [&] {
            dialogOpenAtEnd = true;
            box.accept();
        });
        box.exec();
    });
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 3; }, 90));
    EXPECT_TRUE(dialogOpenAtEnd);
    for (const QString& item : { a, b, c }) {
        SCOPED_TRACE(qPrintable(item));
        const PlacementOutcome outcome = outcomes.value(item);
        EXPECT_TRUE(outcome.confirmationSubmitted) << qPrintable(outcome.failure);
        EXPECT_EQ(outcome.result, BidResult::HighBidder) << qPrintable(outcome.answerTitle);
        const qint64 received = bidReceivedMs(item);
        ASSERT_GT(received, 0) << qPrintable(QJsonDocument(sim->get(QStringLiteral("bids")).array()).toJson());
        // The moment is the end less lead + 2 s; the bid must reach the site
        // after it and before the end.
        const qint64 endMs = ends.value(item).toMSecsSinceEpoch();
        EXPECT_GE(received, endMs - 3000 - 50);
        EXPECT_LT(received, endMs);
    }
    EXPECT_EQ(signInPosts(requestTargets()), 1);
    EXPECT_EQ(runner->count(), 0);
}

TEST_F(BidPageRunTest, RunsThatCannotBidEndWithoutSending)
{
    // Over before the run starts: the item page says so and nothing is loaded.
    const QString over = auction(-5000);
    // A snipe whose bid page hangs past the auction's end ends at the end.
    const QString hung = auction(6000);
    sim->post(QStringLiteral("faults"),
        QJsonDocument(QJsonObject {
            { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=") + hung },
            { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 10 },
            { QStringLiteral("ms"), 60'000 } }));
    place(over, QStringLiteral("40.00"), true);
    place(hung, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }, 40));
    // A won auction elsewhere stops this snipe at its moment.
    const QString held = auction(7000);
    snipeAllowed = false;
    place(held, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 3; }, 40));
    EXPECT_EQ(outcomes.value(over).failure, QStringLiteral("the auction has ended"));
    EXPECT_EQ(outcomes.value(hung).failure, QStringLiteral("the auction ended before the bid could be confirmed"));
    EXPECT_EQ(outcomes.value(held).failure, QStringLiteral("a watched auction has been won: sniping is stopped"));
    for (const auto& outcome : outcomes)
        EXPECT_FALSE(outcome.confirmationSubmitted);
    EXPECT_TRUE(webBids().isEmpty());
    EXPECT_FALSE(requestTargets().join(QLatin1Char('\n')).contains(QStringLiteral("MakeBid&item=") + over));
}

TEST_F(BidPageRunTest, ASnipeWhoseGroupIsWonDuringItsCountdownSendsNothing)
{
    const QString stoodDown = auction(15'000);
    const QString other = auction(16'000);
    place(stoodDown, QStringLiteral("40.00"), true);
    place(other, QStringLiteral("41.00"), true);
    // Counting down: the group's other auction is won only now.
    ASSERT_TRUE(waitUntil(
        [&] { return !statuses.filter(QStringLiteral(" Counting Down: ")).isEmpty() || !outcomes.isEmpty(); }, 30));
    ASSERT_TRUE(outcomes.isEmpty()) << qPrintable(outcomes.begin()->failure);
    groupWon.insert(stoodDown);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }, 40));

    const PlacementOutcome stood = outcomes.value(stoodDown);
    EXPECT_TRUE(stood.completed);
    EXPECT_EQ(stood.result, BidResult::Cancelled);
    EXPECT_EQ(stood.failure, QStringLiteral("Group won"));
    EXPECT_TRUE(stood.backToWatch);
    EXPECT_EQ(stood.rowNote, QStringLiteral("Group won"));
    EXPECT_FALSE(stood.confirmationFound);
    EXPECT_FALSE(stood.confirmationSubmitted);
    EXPECT_EQ(bidReceivedMs(stoodDown), -1);
    // A snipe of another group confirms as usual.
    const PlacementOutcome confirmed = outcomes.value(other);
    EXPECT_TRUE(confirmed.confirmationSubmitted) << qPrintable(confirmed.failure);
    EXPECT_FALSE(confirmed.backToWatch);
    EXPECT_GT(bidReceivedMs(other), 0);
}

TEST_F(BidPageRunTest, AbandonedRunSendsNothingMore)
{
    leadMs = 0;
    const QString item = auction(30'000);
    place(item, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil([&] { return runner->shownRun() && runner->shownRun()->page(); }, 30));
    ASSERT_TRUE(waitUntil([&] { return statuses.contains(PageBidRun::kLogin); }, 30));
    Lifecycle::beginEnding();
    runner->abandonAll();
    ASSERT_TRUE(outcomes.contains(item));
    // A snipe cut short is armed again for the next start; nothing was sent,
    // and the journal is to say why.
    EXPECT_TRUE(outcomes.value(item).backToArmed);
    EXPECT_EQ(outcomes.value(item).result, BidResult::Cancelled);
    EXPECT_EQ(outcomes.value(item).failure, QStringLiteral("Quillet Sniper was ending"));
    EXPECT_FALSE(outcomes.value(item).confirmationSubmitted);
    EXPECT_TRUE(webBids().isEmpty());
}

TEST_F(BidPageRunTest, SignInRenewalSignsOutAndInOnItsOwnPage)
{
    SignInRenewal::Context context;
    context.profile = [this]() -> QWebEngineProfile& { return *profile; };
    context.signInBase = [this] { return sim->base(); };
    context.userName = [] { return kUser; };
    context.password = [] { return kPassword; };
    context.gate = &runner->signInGate();
    SignInRenewal renewal(context);
    QStringList said;
    std::optional<bool> ok;
    QObject::connect(&renewal, &SignInRenewal::statusText, [&](const QString& text) { said << text; });
    QObject::connect(&renewal, &SignInRenewal::ended, [&](bool result) { ok = result; });

    // Another sign-in under way: the renewal leaves it to that one.
    QObject other;
    ASSERT_TRUE(runner->signInGate().enter(&other));
    renewal.start();
    EXPECT_FALSE(renewal.running());
    runner->signInGate().leave(&other);

    renewal.start();
    EXPECT_TRUE(renewal.running());
    ASSERT_TRUE(waitUntil([&] { return ok.has_value(); }, 60));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(said, (QStringList { SignInRenewal::kLoginRequired, SignInRenewal::kSignedInAgain }));
    EXPECT_EQ(signInPosts(requestTargets()), 1);
    EXPECT_FALSE(runner->signInGate().held());
}

// The page is on the machine itself, but its form would send the password
// over the network in the clear: nothing is typed, nothing sent, and the run
// and the renewal each end at once with the reason.
TEST_F(BidPageRunTest, ASignInFormThatSendsInTheClearGetsNoPassword)
{
    const QString refusal = QStringLiteral(
        "The site's sign-in form sends to an address that is not secure (http); your password was not sent.");
    const QString signInPath = QStringLiteral("/ws/eBayISAPI.dll?co_partnerId=2&siteid=0&UsingSSL=1");
    const QString actions[] = {
        QStringLiteral("http://0.0.0.0:%1").arg(sim->port()) + signInPath,
        QStringLiteral("//0.0.0.0:%1").arg(sim->port()) + signInPath,
    };
    for (const QString& action : actions) {
        SCOPED_TRACE(qPrintable(action));
        sim->post(QStringLiteral("signin-action"), QJsonDocument(QJsonObject { { QStringLiteral("action"), action } }));
        statuses.clear();
        const QString item = auction(90'000);
        place(item, QStringLiteral("40.00"), false);
        ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 30));
        const PlacementOutcome outcome = outcomes.value(item);
        EXPECT_EQ(outcome.result, BidResult::SignInRefused);
        EXPECT_EQ(outcome.failure, refusal);
        EXPECT_FALSE(outcome.confirmationSubmitted);
        EXPECT_FALSE(runner->signInGate().held());
    }

    SignInRenewal::Context context;
    context.profile = [this]() -> QWebEngineProfile& { return *profile; };
    context.signInBase = [this] { return sim->base(); };
    context.userName = [] { return kUser; };
    context.password = [] { return kPassword; };
    context.gate = &runner->signInGate();
    SignInRenewal renewal(context);
    QStringList said;
    std::optional<bool> ok;
    QObject::connect(&renewal, &SignInRenewal::statusText, [&](const QString& text) { said << text; });
    QObject::connect(&renewal, &SignInRenewal::ended, [&](bool result) { ok = result; });
    renewal.start();
    ASSERT_TRUE(waitUntil([&] { return ok.has_value(); }, 60));
    EXPECT_FALSE(*ok);
    EXPECT_EQ(said, (QStringList { SignInRenewal::kLoginRequired, QLatin1Char(' ') + refusal + QLatin1Char(' ') }));
    EXPECT_FALSE(runner->signInGate().held());

    EXPECT_TRUE(webBids().isEmpty());
    EXPECT_TRUE(sim->get(QStringLiteral("sessions")).array().isEmpty());
    for (const QJsonValue& request : sim->get(QStringLiteral("requests")).array())
        EXPECT_FALSE(request[QStringLiteral("password_field")].toBool())
            << qPrintable(request[QStringLiteral("target")].toString());
    EXPECT_EQ(signInPosts(requestTargets()), 0);
}

TEST_F(BidPageRunTest, TheOutcomeIsReadFromTheSitesAnswer)
{
    const QJsonObject rival { { QStringLiteral("bids"),
        QJsonArray { QJsonObject { { QStringLiteral("user"), QStringLiteral("rival_ruth") },
            { QStringLiteral("max"), QStringLiteral("50.00") }, { QStringLiteral("seconds_ago"), 60 } } } } };
    sim->post(QStringLiteral("accounts"),
        QJsonDocument(QJsonObject { { QStringLiteral("user"), QStringLiteral("rival_ruth") },
            { QStringLiteral("password"), QStringLiteral("pw-ruth") } }));
    const struct {
        const char* name;
        qint64 endsInMs;
        QJsonObject extra;
        const char* amount;
        BidResult result;
        bool sent;
    } cases[] = {
        { "high bidder", 3'600'000, {}, "25.00", BidResult::HighBidder, true },
        { "outbid by a proxy bid", 3'600'000, rival, "30.00", BidResult::Outbid, true },
        { "too low, seen on the bid page", 3'600'000, {}, "1.00", BidResult::TooLow, false },
        { "over before the run", -5'000, {}, "25.00", BidResult::Ended, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = auction(c.endsInMs, c.extra);
        place(item, QString::fromLatin1(c.amount), false);
        ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 60));
        const PlacementOutcome outcome = outcomes.value(item);
        EXPECT_EQ(outcome.result, c.result)
            << qPrintable(outcome.failure + QStringLiteral(" / ") + outcome.answerTitle);
        EXPECT_EQ(outcome.confirmationSubmitted, c.sent);
        EXPECT_EQ(bidReceivedMs(item) > 0, c.sent);
    }
}

TEST_F(BidPageRunTest, RefusedSignInEndsTheRunAtOnce)
{
    password = QStringLiteral("wrong");
    leadMs = 0;
    const QString item = auction(90'000);
    place(item, QStringLiteral("40.00"), true);
    // Long before the moment (88 s away): the run ends as soon as the site refuses.
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 30));
    EXPECT_EQ(outcomes.value(item).result, BidResult::SignInRefused);
    EXPECT_FALSE(outcomes.value(item).confirmationSubmitted);
    EXPECT_FALSE(runner->signInGate().held());
    EXPECT_TRUE(webBids().isEmpty());
}

TEST_F(BidPageRunTest, AConfirmationWithoutAnswerOrSiteIsNotCountedAsSent)
{
    leadMs = 0;
    // The confirmation is held by the site: no answer within the bound.
    const QString held = auction(16'000);
    place(held, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil(
        [&] { return statuses.contains(QStringLiteral(" Counting Down: 5")) || outcomes.contains(held); }, 30));
    ASSERT_FALSE(outcomes.contains(held));
    sim->post(QStringLiteral("faults"),
        QJsonDocument(QJsonObject { { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll") },
            { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 1 },
            { QStringLiteral("ms"), 40'000 } }));
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(held); }, 60));
    EXPECT_EQ(outcomes.value(held).result, BidResult::NoAnswer) << qPrintable(outcomes.value(held).failure);
    EXPECT_FALSE(outcomes.value(held).confirmationSubmitted);

    // The site is gone by the moment: unreachable.
    const QString gone = auction(14'000);
    place(gone, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil(
        [&] {
            return runner->count() == 1 && !statuses.isEmpty()
                && statuses.last().startsWith(QLatin1String(" Counting Down: "));
        },
        30));
    sim->stop();
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(gone); }, 60));
    EXPECT_EQ(outcomes.value(gone).result, BidResult::Unreachable) << qPrintable(outcomes.value(gone).failure);
    EXPECT_FALSE(outcomes.value(gone).confirmationSubmitted);
}

TEST_F(BidPageRunTest, TheRunFollowsItsRowUntilTheConfirmation)
{
    leadMs = 0;
    // A new maximum well before the moment: the bid page is loaded again with it.
    const QString changed = auction(30'000);
    place(changed, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil(
        [&] {
            return runner->count() == 1 && !statuses.isEmpty()
                && statuses.last().startsWith(QLatin1String(" Counting Down: "));
        },
        30));
    rows[changed] = QStringLiteral("B: 45.00");
    // Set to watch during the countdown: cancelled, nothing sent.
    const QString watched = auction(26'000);
    place(watched, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil([&] { return runner->count() == 2; }, 10));
    QTimer::singleShot(15'000, [&] { rows[watched] = QStringLiteral("W: 40.00"); });
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }, 60));

    EXPECT_EQ(outcomes.value(watched).result, BidResult::Cancelled);
    EXPECT_LT(bidReceivedMs(watched), 0);
    EXPECT_EQ(outcomes.value(changed).result, BidResult::HighBidder) << qPrintable(outcomes.value(changed).failure);
    EXPECT_EQ(outcomes.value(changed).amount, QStringLiteral("45.00"));
    for (const QJsonValue& bid : webBids())
        EXPECT_EQ(bid[QStringLiteral("amount")].toString(), QStringLiteral("45.00"));
}

// The row is read again at the confirmation itself: a change made while the
// bid page was still on its way is not lost.
TEST_F(BidPageRunTest, ABidNowFollowsItsRowChangedWhileItsBidPageLoads)
{
    const struct {
        const char* name;
        const char* item;
        const char* rowDuringLoad;
        BidResult result;
        const char* amountSent; // empty: nothing reaches the site
    } cases[] = {
        { "set to watch", "2001", "W: 25.00", BidResult::Cancelled, "" },
        { "a new maximum", "2002", "B: 30.00", BidResult::HighBidder, "30.00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QString::fromLatin1(c.item);
        // The site holds the bid page two seconds before it answers.
        const QString bidPage = QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=") + item;
        sim->post(QStringLiteral("faults"),
            QJsonDocument(
                QJsonObject { { QStringLiteral("match"), bidPage }, { QStringLiteral("mode"), QStringLiteral("hang") },
                    { QStringLiteral("count"), 1 }, { QStringLiteral("ms"), 2000 } }));
        place(item, QStringLiteral("25.00"), false);
        // Once the site has the request (and holds it), the user changes the row.
        const auto pageAsked = [&] {
            for (const QJsonValue& r : sim->get(QStringLiteral("requests")).array()) {
                if (r[QStringLiteral("target")].toString().startsWith(bidPage))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(waitUntil([&] { return pageAsked() || outcomes.contains(item); }, 30));
        ASSERT_FALSE(outcomes.contains(item)) << qPrintable(outcomes.value(item).failure);
        rows[item] = QString::fromLatin1(c.rowDuringLoad);
        ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 60));

        const PlacementOutcome outcome = outcomes.value(item);
        EXPECT_EQ(outcome.result, c.result) << qPrintable(outcome.failure);
        // The amounts that reached the site for this item, blank-separated.
        QStringList amounts;
        for (const QJsonValue& bid : webBids()) {
            if (itemOf(bid.toObject()) == item)
                amounts << bid[QStringLiteral("amount")].toString();
        }
        EXPECT_EQ(amounts.join(QLatin1Char(' ')).toStdString(), c.amountSent);
        EXPECT_EQ(outcome.confirmationSubmitted, *c.amountSent != '\0');
    }
}

TEST_F(BidPageRunTest, ABidPageThatSaysTooLowAfterTheSignInEndsTheRunAtOnce)
{
    leadMs = 0;
    // Not signed in yet: the site answers the sign-in with the bid page, which
    // says the maximum is below the price, 88 s before the moment.
    const QString item = auction(90'000);
    place(item, QStringLiteral("1.00"), true);
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 45)) << qPrintable(statuses.join(QLatin1Char('|')));
    const PlacementOutcome outcome = outcomes.value(item);
    EXPECT_TRUE(statuses.contains(PageBidRun::kLogin));
    EXPECT_EQ(outcome.result, BidResult::TooLow) << qPrintable(outcome.failure);
    EXPECT_EQ(outcome.answerTitle, QStringLiteral("eBay - Bid Too Low"));
    EXPECT_EQ(outcome.failure, QStringLiteral("the bid page says: eBay - Bid Too Low"));
    EXPECT_FALSE(outcome.confirmationSubmitted);
    EXPECT_TRUE(statuses.filter(QStringLiteral(" Counting Down: ")).isEmpty());
    EXPECT_TRUE(webBids().isEmpty());
}

// A snipe whose bid page, on a loopback site, holds the given confirmation
// form; the site answers a bid sent to /confirm as the classic site does.
PlacementOutcome BidPageRunTest::snipeWithForm(LoopbackHttpServer& site, const QString& item, const QByteArray& form)
{
    const QUrl url(bidPageAddress(site.url(QString()), item, QStringLiteral("40.00"), kUser));
    site.route(url.path(QUrl::FullyEncoded).toUtf8() + '?' + url.query(QUrl::FullyEncoded).toUtf8(),
        HttpResponse::page("<html><head><title>eBay - Review and Confirm Bid</title></head><body>\n"
                           "<h1>Review and Confirm Bid</h1>\n"
            + form + "\n</body></html>"));
    runner->context().session = nullptr; // no item page to read first
    runner->context().bidBase = [&site] { return site.url(QString()); };
    leadMs = 0;
    ends[item] = QDateTime::currentDateTime().addMSecs(10'000);
    place(item, QStringLiteral("40.00"), true);
    if (!waitUntil([&] { return outcomes.contains(item); }, 40))
        return {};
    return outcomes.value(item);
}

HttpResponse bidAnswer()
{
    return HttpResponse::page("<html><head><title>eBay - Bid Confirmation</title></head><body><h1>Bid Confirmation</h1>"
                              "<p><b>You are the current high bidder</b>. Current price: US $5.00.</p></body></html>");
}

TEST_F(BidPageRunTest, APlainConfirmationFormIsPostedByTheBrowserWithItsFieldsInOrder)
{
    LoopbackHttpServer site;
    ASSERT_TRUE(site.isListening());
    site.route("/confirm?step=2", bidAnswer());
    // Duplicate names, a field that hides the form's own "action", a blank,
    // boxes ticked and not, a choice, and a submit button that submit() leaves out.
    const PlacementOutcome outcome = snipeWithForm(site, QStringLiteral("7401"), R"(
<form name="PlaceBid" id="PlaceBid" method="post" action="/confirm?step=2">
<input type="hidden" name="key" value="k1">
<input type="hidden" name="action" value="hidden&amp;field">
<input type="text" name="maxbid" value="40.00">
<input type="hidden" name="key" value="k 2">
<input type="checkbox" name="unticked" value="x">
<input type="checkbox" name="ticked" value="y" checked>
<select name="pick"><option value="1">one</option><option value="2" selected>two</option></select>
<input type="submit" name="go" value="Confirm Bid">
</form>)");
    EXPECT_TRUE(outcome.completed) << qPrintable(outcome.failure);
    EXPECT_TRUE(outcome.confirmationSubmitted);
    EXPECT_EQ(outcome.result, BidResult::HighBidder) << qPrintable(outcome.failure);
    EXPECT_EQ(outcome.answerTitle, QStringLiteral("eBay - Bid Confirmation"));
    EXPECT_TRUE(outcome.submittedAt.isValid());

    QList<HttpRequest> posts;
    for (const HttpRequest& request : site.requests()) {
        if (request.target == "/confirm?step=2")
            posts << request;
    }
    ASSERT_EQ(posts.size(), 1);
    const HttpRequest& post = posts.first();
    EXPECT_EQ(post.method, QByteArray("POST"));
    EXPECT_EQ(post.body, QByteArray("key=k1&action=hidden%26field&maxbid=40.00&key=k+2&ticked=y&pick=2"));
    EXPECT_EQ(post.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // The browser started it: a submission by the page says it came from the page's origin.
    EXPECT_EQ(post.header("sec-fetch-site"), QByteArray("none"));
}

TEST_F(BidPageRunTest, AConfirmationFormToAnotherSiteOrInPartsIsSubmittedByThePage)
{
    LoopbackHttpServer other;
    ASSERT_TRUE(other.isListening());
    other.route("/confirm", bidAnswer());
    const struct {
        const char* why;
        QByteArray form;
        bool toOther;
    } cases[] = {
        { "another site",
            "<form name=\"PlaceBid\" method=\"post\" action=\"" + other.url(QStringLiteral("/confirm")).toUtf8()
                + "\"><input type=\"hidden\" name=\"key\" value=\"k1\"></form>",
            true },
        { "multipart",
            R"(<form name="PlaceBid" method="post" enctype="multipart/form-data" action="/confirm">)"
            R"(<input type="hidden" name="key" value="k1"></form>)",
            false },
    };
    int item = 7410;
    for (const auto& c : cases) {
        LoopbackHttpServer site;
        ASSERT_TRUE(site.isListening());
        site.route("/confirm", bidAnswer());
        const PlacementOutcome outcome = snipeWithForm(site, QString::number(++item), c.form);
        EXPECT_TRUE(outcome.confirmationSubmitted) << c.why << ": " << qPrintable(outcome.failure);
        EXPECT_EQ(outcome.result, BidResult::HighBidder) << c.why;
        const LoopbackHttpServer& receiver = c.toOther ? other : site;
        QList<HttpRequest> posts;
        for (const HttpRequest& request : receiver.requests()) {
            if (request.target == "/confirm")
                posts << request;
        }
        ASSERT_EQ(posts.size(), 1) << c.why;
        // Sent by the page: it tells its origin, as a form submission does.
        EXPECT_EQ(posts.first().header("origin"), site.url(QString()).toUtf8()) << c.why;
        EXPECT_NE(posts.first().header("sec-fetch-site"), QByteArray("none")) << c.why;
        if (!c.toOther) {
            EXPECT_TRUE(posts.first().header("content-type").startsWith("multipart/form-data")) << c.why;
        }
        EXPECT_TRUE(posts.first().body.contains("k1")) << c.why;
        outcomes.clear();
    }
}

TEST_F(BidPageRunTest, ABidPageWithoutItsFormAtTheMomentOfAnEndedAuctionIsEnded)
{
    // The site's own script turns the review page into the ended page when the
    // auction ends early: the form the run saw is gone at its moment.
    LoopbackHttpServer site;
    ASSERT_TRUE(site.isListening());
    const QString item = QStringLiteral("7301");
    const QString address = bidPageAddress(site.url(QString()), item, QStringLiteral("40.00"), kUser);
    const QUrl url(address);
    site.route(url.path(QUrl::FullyEncoded).toUtf8() + '?' + url.query(QUrl::FullyEncoded).toUtf8(),
        HttpResponse::page(R"(<html><head><title>Review and Confirm Bid</title></head><body>
<h1>Review and Confirm Bid</h1>
<form name="PlaceBid" id="PlaceBid" method="post" action="/confirm"><input type="submit" value="Confirm Bid"></form>
<script>setTimeout(function () {
  document.title = "This auction has ended";
  document.body.innerHTML = "<h1>This auction has ended</h1><p>The seller ended it early.</p>";
}, 3000);</script>
</body></html>)"));
    runner->context().session = nullptr; // no item page to read first
    runner->context().bidBase = [&site] { return site.url(QString()); };
    leadMs = 0;
    ends[item] = QDateTime::currentDateTime().addMSecs(10'000);
    place(item, QStringLiteral("40.00"), true);
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 40));
    const PlacementOutcome outcome = outcomes.value(item);
    EXPECT_EQ(outcome.result, BidResult::Ended) << qPrintable(outcome.failure);
    EXPECT_EQ(outcome.answerTitle, QStringLiteral("This auction has ended"));
    EXPECT_EQ(outcome.failure, QStringLiteral("the bid page says: This auction has ended"));
    EXPECT_TRUE(outcome.completed);
    EXPECT_FALSE(outcome.confirmationFound);
    EXPECT_FALSE(outcome.confirmationSubmitted);
    EXPECT_EQ(site.hits("/confirm"), 0);
}

TEST_F(BidPageRunTest, TheSitesAnswerIsToldAsSoonAsItIsRead)
{
    // The moment is 4 s before the end: an answer held back 5 s after it was
    // read would be told only after the end.
    leadMs = 2000;
    const QString item = auction(30'000);
    rows[item] = QStringLiteral("B: 40.00");
    QDateTime toldAt;
    runner->place({ item, QStringLiteral("40.00"), true, 0 }, [&](const PlacementOutcome& outcome) {
        outcomes[item] = outcome;
        toldAt = QDateTime::currentDateTime();
    });
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 60));
    const PlacementOutcome outcome = outcomes.value(item);
    EXPECT_EQ(outcome.result, BidResult::HighBidder) << qPrintable(outcome.failure);
    EXPECT_TRUE(outcome.confirmationSubmitted);
    ASSERT_GT(bidReceivedMs(item), 0);
    EXPECT_LT(toldAt, ends.value(item));
}

// The site's time page a day ahead: the item page's time left disagrees, the
// clock is measured again (slower than the item read's own bound) and still
// disagrees; the run counts by the page and bids at its moment.
TEST_F(BidPageRunTest, ASiteClockADayOffCountsByTheItemPageAndStillBidsAtTheMoment)
{
    leadMs = 5000;
    siteSkewMs = 86'400'000;
    measureMs = 4000;
    const QString item = auction(40'000);
    place(item, QStringLiteral("30.00"), true);
    ASSERT_TRUE(waitUntil([&] { return outcomes.contains(item); }, 90));
    const PlacementOutcome outcome = outcomes.value(item);
    EXPECT_TRUE(outcome.confirmationSubmitted) << qPrintable(outcome.failure);
    EXPECT_EQ(outcome.result, BidResult::HighBidder) << qPrintable(outcome.failure);
    EXPECT_EQ(measurements, 1);
    const qint64 received = bidReceivedMs(item);
    ASSERT_GT(received, 0) << qPrintable(outcome.failure);
    // The moment is the end less lead + 2 s: 7 s before the end, within the page's whole second.
    const qint64 endMs = ends.value(item).toMSecsSinceEpoch();
    EXPECT_GE(received, endMs - 7000 - 1000);
    EXPECT_LT(received, endMs - 7000 + 1500);
}
