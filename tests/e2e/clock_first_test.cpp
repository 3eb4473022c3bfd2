// At launch the site clock is measured before the rows are read: the official
// time page is asked for before any item page. A time page that hangs holds
// the reading back only for a while, not for its whole timeout.
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const char* kSeed = R"({
  "auctions": [
    { "item": 2001, "title": "Brass Compass", "start_price": "5.00", "ends_in_seconds": 7200 },
    { "item": 2002, "title": "Silver Spoon", "start_price": "3.00", "ends_in_seconds": 7300 },
    { "item": 2003, "title": "Oak Frame", "start_price": "8.00", "ends_in_seconds": 7400 }
  ]
})";

const QStringList kItems = { QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003") };

int readRows(const QJsonObject& report)
{
    int count = 0;
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray())
        count += row[QStringLiteral("A")].toString() == QLatin1String("R");
    return count;
}

class ClockFirst : public ::testing::Test {
protected:
    // The simulator with the three auctions, the store pointing at it with the three rows unread.
    void startSite(const QStringList& extraArguments = {})
    {
        const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
        ASSERT_FALSE(seedFile.isEmpty());
        sim = std::make_unique<SimRun>(QStringList { QStringLiteral("--seed"), seedFile } + extraArguments);
        ASSERT_TRUE(sim->started());
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        for (const QString& item : kItems)
            store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
    }

    // Request log positions (0-based) of the first time page and first item page; -1 when none.
    std::pair<int, int> firstRequests() const
    {
        int time = -1;
        int item = -1;
        const QJsonArray log = sim->get(QStringLiteral("requests")).array();
        for (int i = 0; i < log.size(); ++i) {
            const QString target = log[i][QStringLiteral("target")].toString();
            if (time < 0 && target.contains(QLatin1String("EbayTime")))
                time = i;
            if (item < 0 && target.contains(QLatin1String("ViewItem")))
                item = i;
        }
        return { time, item };
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
};

} // namespace

TEST_F(ClockFirst, TheTimePageIsAskedForBeforeTheFirstItemPage)
{
    startSite();
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) {
        return readRows(r) == 3 && r[QStringLiteral("clock")].toString().startsWith(QLatin1String("Ebay Time: "));
    });
    ASSERT_EQ(readRows(report), 3) << qPrintable(QString::fromUtf8(QJsonDocument(report).toJson()));
    EXPECT_TRUE(report[QStringLiteral("clock")].toString().startsWith(QLatin1String("Ebay Time: ")));
    const auto [time, item] = firstRequests();
    ASSERT_GE(time, 0);
    ASSERT_GE(item, 0);
    EXPECT_LT(time, item);
    EXPECT_TRUE(program.terminate());
}

TEST_F(ClockFirst, AHangingTimePageStillLetsTheRowsBeRead)
{
    // The time page hangs for two minutes, far beyond its download's own timeout.
    startSite({ QStringLiteral("--hang-max"), QStringLiteral("120") });
    sim->post(QStringLiteral("faults"),
        QJsonDocument(QJsonObject { { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll?EbayTime") },
            { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 10 },
            { QStringLiteral("ms"), 120000 } }));
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    // Read while the first time page is still unanswered: the reading did not wait for its timeout.
    const QJsonObject report = waitFor(program, 25, [](const QJsonObject& r) { return readRows(r) == 3; });
    ASSERT_EQ(readRows(report), 3) << qPrintable(QString::fromUtf8(QJsonDocument(report).toJson()));
    const QJsonArray log = sim->get(QStringLiteral("requests")).array();
    ASSERT_FALSE(log.isEmpty());
    const auto [time, item] = firstRequests();
    ASSERT_GE(time, 0);
    EXPECT_LT(time, item);
    EXPECT_EQ(log[time][QStringLiteral("status")].toInt(), 0) << "the time page was answered before the rows were read";
    EXPECT_TRUE(program.terminate());
}
