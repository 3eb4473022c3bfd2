// The real program sniping on the simulated site, whose clock runs 3 h 5 s
// ahead: the confirmation reaches the site at the lead time plus two seconds
// before the end, measured on the site's own clock; a bid page that hangs and a
// site that goes away mid-run still end the run, and the program keeps
// answering throughout.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/ScreenDriver.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillet;
using namespace quillet::test;

namespace {

constexpr int kOffset = 3 * 3600 + 5;
const QString kUser = QStringLiteral("anna77");
const QString kPassword = QStringLiteral("pw-anna-3141");
const QString kBidEnded = QStringLiteral(" Bid process Ended ");

// "YYYY-MM-DD HH:MM:SS" on the site's clock, `seconds` from now, whole seconds.
QString siteTimeIn(int seconds)
{
    const QDateTime site = QDateTime::currentDateTime().addSecs(kOffset + seconds);
    return site.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QByteArray seed(const QString& item, const QString& endsAt, const QString& extra = {})
{
    return QStringLiteral(R"({
  "offset_seconds": %1,
  "accounts": [ { "user": "%2", "password": "%3" }, { "user": "rival_ruth", "password": "pw-ruth" } ],
  "auctions": [ { "item": %4, "title": "Brass Telescope", "start_price": "10.00", "ends_at": "%5" %6 } ]
})")
        .arg(kOffset)
        .arg(kUser, kPassword, item, endsAt, extra)
        .toUtf8();
}

// One program with its own store and its own simulated site.
struct Sniper {
    Sniper(const QByteArray& seedText, const QString& item, const QString& mybid, const QString& leadSeconds)
    {
        const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), seedText);
        sim = std::make_unique<SimRun>(QStringList { QStringLiteral("--seed"), seedFile });
        if (!sim->started())
            return;
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        writeLogin(store, kUser, kPassword);
        writeLeadTime(store, QStringLiteral("0"), leadSeconds);
        store.writeText(Keys::item(item), QStringLiteral("Mybid"), mybid);
    }

    QString journal() const { return env.dataHome() + QStringLiteral("/Oltrane/bids.log"); }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
};

QString dump(const QJsonObject& report)
{
    return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
}

QJsonArray webBids(SimRun& sim, const QString& item)
{
    QJsonArray found;
    for (const QJsonValue& bid : sim.get(QStringLiteral("bids")).array()) {
        if (bid[QStringLiteral("item")].toVariant().toString() == item
            && bid[QStringLiteral("source")].toString() == QLatin1String("web"))
            found.append(bid);
    }
    return found;
}

int modeOf(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

} // namespace

// On a display of its own: at the end it types into the main window.
class SnipingOnItsOwnDisplay : public OnPrivateDisplay { };

TEST_F(SnipingOnItsOwnDisplay, ConfirmsLeadPlusTwoSecondsBeforeTheEndOnTheSiteClock)
{
    // A rival bids 20.00 a minute before the end; our maximum is 30.00, lead 10 s.
    const QString item = QStringLiteral("3001");
    Sniper sniper(
        seed(item, siteTimeIn(150),
            QStringLiteral(R"(, "bidders": [ { "user": "rival_ruth", "max": "20.00", "seconds_before_end": 60 } ])")),
        item, QStringLiteral("S: 30.00"), QStringLiteral("10"));
    ASSERT_TRUE(sniper.sim->started());
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    int unanswered = 0;
    // The run begins about 130 s before the end and shows the browser while it counts down.
    QJsonObject report = waitFor(
        program, 60,
        [](const QJsonObject& r) {
            return r[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: "));
        },
        &unanswered);
    ASSERT_TRUE(report[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: ")))
        << qPrintable(dump(report));
    EXPECT_TRUE(report[QStringLiteral("bidrunning")].toBool());
    EXPECT_TRUE(report[QStringLiteral("browserVisible")].toBool());
    EXPECT_EQ(rowOf(report, item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("B: 30.00"));
    screenshot(QStringLiteral("sniping-countdown"));
    if (const auto browser = ScreenDriver::window(report, QStringLiteral("frmBrowser")))
        screenshot(QStringLiteral("mini-browser-countdown"), ScreenDriver::rectangle(*browser));

    report = waitFor(
        program, 150,
        [&](const QJsonObject& r) {
            return rowOf(r, item)[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 30.00");
        },
        &unanswered);
    ASSERT_EQ(rowOf(report, item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(dump(report));
    EXPECT_EQ(report[QStringLiteral("status3")].toString(), kBidEnded);
    EXPECT_FALSE(report[QStringLiteral("bidrunning")].toBool());
    EXPECT_FALSE(report[QStringLiteral("browserVisible")].toBool());

    // The site received exactly one bid from us, lead + 2 s before the end on its clock.
    const QJsonArray bids = webBids(*sniper.sim, item);
    ASSERT_EQ(bids.size(), 1) << qPrintable(QJsonDocument(bids).toJson());
    const QJsonObject auction = sniper.sim->get(QStringLiteral("auctions/") + item).object();
    const double early = auction[QStringLiteral("end_ms")].toDouble() - bids[0][QStringLiteral("at_ms")].toDouble();
    EXPECT_NEAR(early, 12000, 1500);
    EXPECT_EQ(bids[0][QStringLiteral("user")].toString(), kUser);
    EXPECT_EQ(auction[QStringLiteral("high_bidder")].toString(), kUser);

    // The password went only into the sign-in form's body.
    for (const QJsonValue& request : sniper.sim->get(QStringLiteral("requests")).array())
        EXPECT_FALSE(request[QStringLiteral("target")].toString().contains(kPassword));

    // The row is read again: ours and cyan while the auction runs, green once it has ended.
    bool cyan = false;
    report = waitFor(program, 60, [&](const QJsonObject& r) {
        const QJsonObject row = rowOf(r, item);
        cyan = cyan || row[QStringLiteral("Color")].toString() == QLatin1String("16776960");
        return row[QStringLiteral("Color")].toString() == QLatin1String("65280");
    });
    EXPECT_TRUE(cyan);
    EXPECT_EQ(rowOf(report, item)[QStringLiteral("Color")].toString(), QStringLiteral("65280"))
        << qPrintable(dump(report));
    EXPECT_EQ(rowOf(report, item)[QStringLiteral("High Bidder")].toString(), kUser);

    // The journal tells what reached the site.
    const QString line = report[QStringLiteral("lastBid")].toString();
    for (const char* part :
        { "item=3001", "amount=30.00", "mode=snipe", "form=found", "submitted=yes", "outcome=high-bidder" })
        EXPECT_TRUE(line.contains(QLatin1String(part))) << qPrintable(line);
    EXPECT_FALSE(line.contains(QLatin1String("reason=")));
    EXPECT_EQ(modeOf(sniper.journal()), 0600);

    // The Items menu's "Bid History" lists the snipe with its outcome in words.
    namespace screen = ScreenDriver;
    const auto main = screen::window(report, QStringLiteral("frmWatch"));
    ASSERT_TRUE(main.has_value());
    // A click in the add box gives the window the keyboard.
    const auto addBox = screen::control(*main, QStringLiteral("Text1"));
    ASSERT_TRUE(addBox.has_value());
    ASSERT_TRUE(screen::click(screen::centre(*addBox)));
    ASSERT_TRUE(screen::key(QStringLiteral("alt+i")));
    ASSERT_TRUE(screen::key(QStringLiteral("h")));
    const auto historyLines = [](const QJsonObject& r) {
        const auto history = screen::window(r, QStringLiteral("frmBidHistory"));
        const auto list = history ? screen::control(*history, QStringLiteral("lstBids")) : std::nullopt;
        return list ? (*list)[QStringLiteral("lines")].toArray() : QJsonArray();
    };
    report = waitFor(program, 20, [&](const QJsonObject& r) { return !historyLines(r).isEmpty(); });
    const QJsonArray lines = historyLines(report);
    ASSERT_EQ(lines.size(), 1) << qPrintable(dump(report));
    QStringList shown;
    for (const QJsonValue& text : lines[0].toArray())
        shown << text.toString();
    // The title is the watch list row's.
    EXPECT_FALSE(shown.value(2).isEmpty());
    EXPECT_EQ(shown.mid(1, 5),
        (QStringList { item, rowOf(report, item)[QStringLiteral("Item Title")].toString(), QStringLiteral("30.00"),
            QStringLiteral("Snipe"), QStringLiteral("You are the high bidder") }))
        << qPrintable(shown.join(QLatin1Char('|')));
    screenshot(QStringLiteral("sniping-bid-history"));
    EXPECT_EQ(unanswered, 0);
    EXPECT_TRUE(program.terminate());
}

// Both runs start about 30 s late (the auction is first seen 100 s before its
// end with a lead of 10 s), so they confirm 88 s after they began.
TEST(Sniping, BidPageThatHangsStillEndsTheRun)
{
    const QString item = QStringLiteral("3002");
    Sniper sniper(seed(item, siteTimeIn(100)), item, QStringLiteral("S: 30.00"), QStringLiteral("10"));
    ASSERT_TRUE(sniper.sim->started());
    // The first load of the bid page hangs past the browser's page bound.
    sniper.sim->post(QStringLiteral("faults"),
        QJsonDocument(
            QJsonObject { { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid") },
                { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 1 } }));
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    int unanswered = 0;
    QString lastClock;
    int clockChanges = 0;
    const QJsonObject report = waitFor(
        program, 150,
        [&](const QJsonObject& r) {
            // The clock line keeps moving while the page hangs.
            const QString clock = r[QStringLiteral("clock")].toString();
            if (r[QStringLiteral("bidrunning")].toBool() && clock != lastClock) {
                ++clockChanges;
                lastClock = clock;
            }
            return rowOf(r, item)[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 30.00");
        },
        &unanswered);
    EXPECT_EQ(rowOf(report, item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(dump(report));
    EXPECT_EQ(report[QStringLiteral("status3")].toString(), kBidEnded);
    EXPECT_FALSE(report[QStringLiteral("bidrunning")].toBool());
    EXPECT_GT(clockChanges, 20);
    // Hundreds of reports, each given a second: a loaded machine may miss one.
    EXPECT_LE(unanswered, 1);
    const QString line = report[QStringLiteral("lastBid")].toString();
    EXPECT_TRUE(line.contains(QLatin1String("item=3002"))) << qPrintable(line);
    EXPECT_TRUE(program.terminate());
}

TEST(Sniping, SiteThatGoesAwayMidRunStillEndsTheRun)
{
    const QString item = QStringLiteral("3003");
    Sniper sniper(seed(item, siteTimeIn(100)), item, QStringLiteral("S: 30.00"), QStringLiteral("10"));
    ASSERT_TRUE(sniper.sim->started());
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    int unanswered = 0;
    QJsonObject report = waitFor(
        program, 60, [](const QJsonObject& r) { return r[QStringLiteral("bidrunning")].toBool(); }, &unanswered);
    ASSERT_TRUE(report[QStringLiteral("bidrunning")].toBool()) << qPrintable(dump(report));
    ASSERT_TRUE(sniper.sim->stop());

    report = waitFor(
        program, 150,
        [&](const QJsonObject& r) {
            return rowOf(r, item)[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 30.00");
        },
        &unanswered);
    EXPECT_EQ(rowOf(report, item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(dump(report));
    EXPECT_EQ(report[QStringLiteral("status3")].toString(), kBidEnded);
    EXPECT_FALSE(report[QStringLiteral("bidrunning")].toBool());
    EXPECT_EQ(unanswered, 0);
    // No confirmation can have reached a site that was gone.
    const QString line = report[QStringLiteral("lastBid")].toString();
    EXPECT_TRUE(line.contains(QLatin1String("item=3003"))) << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String("outcome=unreachable"))) << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String("submitted=no"))) << qPrintable(line);
    EXPECT_EQ(rowOf(report, item)[QStringLiteral("Note")].toString(), QStringLiteral("The site could not be reached"));
    EXPECT_TRUE(program.terminate());
}
