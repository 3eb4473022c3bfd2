// The two-second tick of the real program against the simulated site: the
// clock line keeps moving while an item page hangs.
#include "common/DateText.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kItemPath = QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=");

QJsonDocument fault(const QString& match, const char* mode, int count, int ms)
{
    return QJsonDocument(
        QJsonObject { { QStringLiteral("match"), match }, { QStringLiteral("mode"), QLatin1String(mode) },
            { QStringLiteral("count"), count }, { QStringLiteral("ms"), ms } });
}

class Tick : public ::testing::Test {
protected:
    // A simulator with the given seed, and a store that watches items on it.
    void startSite(const QByteArray& seed, const QStringList& items)
    {
        const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), seed);
        ASSERT_FALSE(seedFile.isEmpty());
        sim = std::make_unique<SimRun>(QStringList { QStringLiteral("--seed"), seedFile });
        ASSERT_TRUE(sim->started());
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
        for (const QString& item : items)
            store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
};

} // namespace

TEST_F(Tick, ClockLineKeepsMovingWhileAnItemPageHangs)
{
    startSite(R"({ "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
                   "auctions": [ { "item": 2001, "title": "Slow Page", "ends_in_seconds": 7200 } ] })",
        { QStringLiteral("2001") });
    sim->post(QStringLiteral("faults"), fault(kItemPath + QStringLiteral("2001"), "hang", 1, 20000));

    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const auto reading = [](const QJsonObject& r) {
        return rowOf(r, QStringLiteral("2001"))[QStringLiteral("A")].toString() == QLatin1String("U");
    };
    const QJsonObject first = waitFor(program, 15, [&](const QJsonObject& r) {
        return reading(r) && r[QStringLiteral("clock")].toString().startsWith(QLatin1String("Ebay Time: "));
    });
    ASSERT_TRUE(reading(first)) << "the hanging page is never asked for";
    const auto shown
        = [](const QJsonObject& r) { return DateText::fromCellText(r[QStringLiteral("clock")].toString().mid(11)); };
    const auto before = shown(first);
    ASSERT_TRUE(before) << qPrintable(first[QStringLiteral("clock")].toString());
    // Well inside the page's 20 s hang.
    const QJsonObject second = waitFor(program, 12, [&](const QJsonObject& r) {
        const auto now = shown(r);
        return now && before->secsTo(*now) >= 2;
    });
    EXPECT_TRUE(reading(second)) << "the page no longer hangs: the test proves nothing";

    const auto after = shown(second);
    ASSERT_TRUE(before && after) << qPrintable(first[QStringLiteral("clock")].toString()) << " / "
                                 << qPrintable(second[QStringLiteral("clock")].toString());
    EXPECT_GE(before->secsTo(*after), 2) << "the clock line stood still during the download";
    screenshot(QStringLiteral("tick-clock-during-hung-read"));
    EXPECT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
}

// A row whose page never reads (an item the site does not know) sits above two
// good rows: the read at start-up marks it and goes on with the rest, and the
// tick tries it again after pauses that keep doubling instead of every 2 s.
TEST_F(Tick, AFailingRowDoesNotStopTheOthersAndItsRetriesThinOut)
{
    startSite(R"({ "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
                   "auctions": [ { "item": 2101, "title": "Good One", "ends_in_seconds": 7200 },
                                 { "item": 2102, "title": "Good Two", "ends_in_seconds": 7200 } ] })",
        { QStringLiteral("1000"), QStringLiteral("2101"), QStringLiteral("2102") });

    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const QJsonObject report = waitFor(program, 20, [](const QJsonObject& r) {
        return rowOf(r, QStringLiteral("2102"))[QStringLiteral("A")].toString() == QLatin1String("R")
            && r[QStringLiteral("status1")].toString() == QLatin1String(" Updating Error... ");
    });
    EXPECT_EQ(rowOf(report, QStringLiteral("1000"))[QStringLiteral("Item Title")].toString(), QStringLiteral("?"));
    EXPECT_EQ(
        rowOf(report, QStringLiteral("2101"))[QStringLiteral("Item Title")].toString(), QStringLiteral("Good-One"));
    EXPECT_EQ(
        rowOf(report, QStringLiteral("2102"))[QStringLiteral("Item Title")].toString(), QStringLiteral("Good-Two"));
    EXPECT_EQ(report[QStringLiteral("status1")].toString(), QStringLiteral(" Updating Error... "));

    // The bad row's reads over 32 s from its first: at about 0, 2, 6, 14 and
    // 30 s (every 2 s would be 16 reads).
    const auto badReads = [this] {
        QList<qint64> at;
        for (const QJsonValue& entry : sim->get(QStringLiteral("requests")).array()) {
            if (entry[QStringLiteral("target")].toString() == kItemPath + QStringLiteral("1000"))
                at << static_cast<qint64>(entry[QStringLiteral("at_ms")].toDouble());
        }
        return at;
    };
    const QList<qint64> first = badReads();
    ASSERT_FALSE(first.isEmpty());
    const QDateTime until = QDateTime::currentDateTime().addMSecs(first.first() + 32'500 - first.last());
    while (QDateTime::currentDateTime() < until)
        QThread::msleep(250);
    QList<qint64> reads;
    for (const qint64 at : badReads()) {
        if (at - first.first() <= 32'000)
            reads << at;
    }
    QList<qint64> gaps;
    for (qsizetype i = 1; i < reads.size(); ++i)
        gaps << reads[i] - reads[i - 1];
    EXPECT_LE(reads.size(), 6) << "gaps (ms): "
                               << ::testing::PrintToString(std::vector<qint64>(gaps.begin(), gaps.end()));
    EXPECT_GE(reads.size(), 4) << "the row is no longer retried";
    for (qsizetype i = 1; i < gaps.size(); ++i)
        EXPECT_GT(gaps[i], gaps[i - 1]) << "pause " << i << " did not grow";
    EXPECT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
}

// The user leads when the row is read; a rival outbids them in the last
// seconds. At the end the row must turn red from the final page, never green.
TEST_F(Tick, ARivalsLastMinuteBidTurnsTheRowRedNeverGreen)
{
    // The end on a whole second, as the page shows it: the final read is
    // timed from the page's end time.
    const QString endsAt = QDateTime::currentDateTime().addSecs(18).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    startSite(QStringLiteral(R"({ "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
                   "auctions": [ { "item": 2201, "title": "Close Call", "start_price": "4.00", "ends_at": "%1",
                                   "bids": [ { "user": "anna77", "max": "10.00" } ] } ] })")
                  .arg(endsAt)
                  .toUtf8(),
        { QStringLiteral("2201") });

    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const auto row = [](const QJsonObject& r) { return rowOf(r, QStringLiteral("2201")); };
    const QJsonObject leading = waitFor(program, 8,
        [&](const QJsonObject& r) { return row(r)[QStringLiteral("Color")].toString() == QString::number(16776960); });
    ASSERT_EQ(row(leading)[QStringLiteral("Color")].toString(), QString::number(16776960)) << "never shown as leading";

    const QJsonObject bid = sim->post(QStringLiteral("auctions/2201/bids"),
                                   QJsonDocument(QJsonObject { { QStringLiteral("user"), QStringLiteral("rival_ruth") },
                                       { QStringLiteral("max"), QStringLiteral("20.50") } }))
                                .object();
    ASSERT_EQ(bid[QStringLiteral("result")].toString(), QStringLiteral("high_bidder")) << "the auction ended too soon";
    const qint64 leftMs = static_cast<qint64>(bid[QStringLiteral("time_left_ms")].toDouble());

    // From the rival's bid until the final page is read after the end: never
    // green. The row may turn red on the site clock before that page lands.
    QStringList colours;
    QJsonObject last;
    const QDateTime until = QDateTime::currentDateTime().addMSecs(leftMs + 30'000);
    while (QDateTime::currentDateTime() < until) {
        last = program.report();
        colours << row(last)[QStringLiteral("Color")].toString();
        if (colours.last() == QString::number(255)
            && row(last)[QStringLiteral("Ends")].toString() == QLatin1String("Ended"))
            break;
        QThread::msleep(100);
    }
    EXPECT_FALSE(colours.contains(QString::number(65280))) << qPrintable(colours.join(QLatin1Char(' ')));
    EXPECT_EQ(row(last)[QStringLiteral("Color")].toString(), QString::number(255));
    EXPECT_EQ(row(last)[QStringLiteral("High Bidder")].toString(), QStringLiteral("rival_ruth"));
    EXPECT_EQ(row(last)[QStringLiteral("Ends")].toString(), QStringLiteral("Ended"));
    screenshot(QStringLiteral("tick-outbid-at-the-end"));
    EXPECT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
}
