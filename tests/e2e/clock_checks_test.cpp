// The real program against a simulated site whose official time page lies
// or fails, and whose auction end moves earlier: the item pages' time left
// keeps the snipe on time, the user hears of a lying time page once, a time
// page that fails says so, and a moved end is read in time for its run.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QJsonArray>
#include <QThread>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kUser = QStringLiteral("anna77");
const QString kPassword = QStringLiteral("pw-anna-2718");
const QString kItem = QStringLiteral("3101");

// "YYYY-MM-DD HH:MM:SS" on the site's clock (the local clock), `seconds` from now.
QString siteTimeIn(int seconds)
{
    return QDateTime::currentDateTime().addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A program with its own store, one armed row and its own simulated site.
struct Sniper {
    Sniper(int endsInSeconds, const QString& leadSeconds, const QJsonObject& timePage)
    {
        const QByteArray seed = QStringLiteral(R"({
  "accounts": [ { "user": "%1", "password": "%2" } ],
  "auctions": [ { "item": %3, "title": "Brass Telescope", "start_price": "10.00", "ends_at": "%4" } ]
})")
                                    .arg(kUser, kPassword, kItem, siteTimeIn(endsInSeconds))
                                    .toUtf8();
        const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), seed);
        sim = std::make_unique<SimRun>(QStringList { QStringLiteral("--seed"), seedFile });
        if (!sim->started())
            return;
        if (!timePage.isEmpty())
            sim->post(QStringLiteral("time_page"), QJsonDocument(timePage));
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        writeLogin(store, kUser, kPassword);
        writeLeadTime(store, QStringLiteral("0"), leadSeconds);
        writeAutoUpdate(store, false);
        store.writeText(Keys::item(kItem), QStringLiteral("Mybid"), QStringLiteral("S: 30.00"));
    }

    QJsonArray webBids() const
    {
        QJsonArray found;
        for (const QJsonValue& bid : sim->get(QStringLiteral("bids")).array()) {
            if (bid[QStringLiteral("source")].toString() == QLatin1String("web"))
                found.append(bid);
        }
        return found;
    }

    // How long before the auction's end the bid reached the site, in ms.
    double bidEarlyMs() const
    {
        const QJsonArray bids = webBids();
        if (bids.isEmpty())
            return -1;
        const QJsonObject auction = sim->get(QStringLiteral("auctions/") + kItem).object();
        return auction[QStringLiteral("end_ms")].toDouble() - bids[0][QStringLiteral("at_ms")].toDouble();
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
};

bool runEnded(const QJsonObject& report)
{
    return rowOf(report, kItem)[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 30.00");
}

QString dump(const QJsonObject& report)
{
    return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
}

} // namespace

class ClockChecksOnItsOwnDisplay : public OnPrivateDisplay { };

TEST_F(ClockChecksOnItsOwnDisplay, ATimePageAnHourSlowStillBidsAtTheMomentAndIsToldOnce)
{
    Sniper sniper(100, QStringLiteral("10"), { { QStringLiteral("skew_seconds"), -3600 } });
    ASSERT_TRUE(sniper.sim->started());
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    const QJsonObject report = waitFor(program, 150, runEnded);
    ASSERT_TRUE(runEnded(report)) << qPrintable(dump(report));
    // The site's clock as measured is an hour behind; the bid went lead + 2 s before the end.
    EXPECT_EQ(report[QStringLiteral("timeoffset")].toInt(), -3600);
    const QJsonArray bids = sniper.webBids();
    ASSERT_EQ(bids.size(), 1) << qPrintable(QJsonDocument(bids).toJson());
    std::printf("bid reached the site %.0f ms before the end\n", sniper.bidEarlyMs());
    EXPECT_NEAR(sniper.bidEarlyMs(), 12000, 1500);
    EXPECT_EQ(report[QStringLiteral("clockNotices")].toInt(), 1) << qPrintable(program.errorOutput());
    // Its one line on stderr (the state reports quote the notice too).
    EXPECT_EQ(program.errorOutput().count(
                  QStringLiteral("Quillet Sniper: The site's official time page disagrees with the time left")),
        1);
}

TEST_F(ClockChecksOnItsOwnDisplay, ATimePageThatAnswers404SaysTheSyncFailed)
{
    Sniper sniper(3600, QStringLiteral("10"), { { QStringLiteral("mode"), QStringLiteral("not_found") } });
    ASSERT_TRUE(sniper.sim->started());
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    QJsonObject report = waitFor(program, 30, [](const QJsonObject& r) {
        return r[QStringLiteral("status2")].toString() == QLatin1String(" Error in Time Sync ");
    });
    EXPECT_EQ(report[QStringLiteral("status2")].toString(), QStringLiteral(" Error in Time Sync "))
        << qPrintable(dump(report));
    // The clock goes on from the offset it had, and the status stays.
    report = waitFor(program, 30, [](const QJsonObject& r) {
        return r[QStringLiteral("clock")].toString().startsWith(QLatin1String("Ebay Time: "));
    });
    EXPECT_TRUE(report[QStringLiteral("clock")].toString().startsWith(QLatin1String("Ebay Time: ")))
        << qPrintable(dump(report));
    EXPECT_EQ(report[QStringLiteral("status2")].toString(), QStringLiteral(" Error in Time Sync "));
    EXPECT_EQ(report[QStringLiteral("timeoffset")].toInt(), 0);
}

TEST_F(ClockChecksOnItsOwnDisplay, AnEndMovedEarlierIsReadInTimeForItsRun)
{
    // Lead 10 s: the run would start 130 s before the end the row keeps.
    Sniper sniper(280, QStringLiteral("10"), {});
    ASSERT_TRUE(sniper.sim->started());
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    // The row is read once; then the seller moves the end 150 s earlier.
    QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) {
        return rowOf(r, kItem)[QStringLiteral("Ends")].toString().contains(QLatin1String("mins"));
    });
    ASSERT_TRUE(rowOf(report, kItem)[QStringLiteral("Ends")].toString().contains(QLatin1String("mins")))
        << qPrintable(dump(report));
    const QJsonObject auction = sniper.sim->get(QStringLiteral("auctions/") + kItem).object();
    const qint64 keptLeft = qint64(auction[QStringLiteral("time_left_ms")].toDouble()) / 1000;
    sniper.sim->post(QStringLiteral("auctions/") + kItem + QStringLiteral("/end"),
        QJsonDocument(QJsonObject { { QStringLiteral("ends_in_seconds"), double(keptLeft - 150) } }));

    report = waitFor(program, 200, runEnded);
    ASSERT_TRUE(runEnded(report)) << qPrintable(dump(report));
    const QJsonArray bids = sniper.webBids();
    ASSERT_EQ(bids.size(), 1) << qPrintable(QJsonDocument(bids).toJson()) << qPrintable(dump(report));
    std::printf("bid reached the site %.0f ms before the end\n", sniper.bidEarlyMs());
    EXPECT_NEAR(sniper.bidEarlyMs(), 12000, 1500);
    EXPECT_EQ(bids[0][QStringLiteral("outcome")].toString(), QStringLiteral("high_bidder"));
}
