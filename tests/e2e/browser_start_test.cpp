// The embedded browser's engine runs only once a page must be shown: with a
// watch list read and no bid due the program runs no engine process; a bid
// run starts one and shows the mini browser.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/ProcessTree.h"
#include "support/ProgramRun.h"
#include "support/ScreenDriver.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kItem = QStringLiteral("4401");
const QString kTitle = QStringLiteral("Inkwell");

// One program with its own store and a site holding one auction ending
// `endsIn` seconds from now, armed with a snipe and a lead of five seconds:
// its run starts 127 seconds before the end.
struct SnipingProgram {
    explicit SnipingProgram(int endsIn)
    {
        const QString endsAt
            = QDateTime::currentDateTime().addSecs(endsIn).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QByteArray seed = QStringLiteral(R"({
  "accounts": [ { "user": "ida", "password": "pw-ida" } ],
  "auctions": [ { "item": %1, "title": "%2", "start_price": "5.00", "ends_at": "%3" } ]
})")
                                    .arg(kItem, kTitle, endsAt)
                                    .toUtf8();
        sim = SimRun::seeded(env.root(), seed);
        if (!sim->started())
            return;
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        writeLogin(store, QStringLiteral("ida"), QStringLiteral("pw-ida"));
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("5"));
        store.writeText(Keys::item(kItem), QStringLiteral("Mybid"), QStringLiteral("S: 9.00"));
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
};

QString rowTitle(const QJsonObject& report)
{
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray()) {
        if (row[QStringLiteral("Item #")].toString() == kItem)
            return row[QStringLiteral("Item Title")].toString();
    }
    return {};
}

} // namespace

TEST(BrowserStart, NoEngineProcessWhileNoPageIsShown)
{
    SnipingProgram setup(3600);
    ASSERT_TRUE(setup.sim->started());
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    // The row read from its page: start-up is over and the snipe is an hour off.
    const QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) { return rowTitle(r) == kTitle; });
    ASSERT_EQ(rowTitle(report), kTitle) << qPrintable(program.errorOutput());
    EXPECT_FALSE(report[QStringLiteral("bidrunning")].toBool());
    EXPECT_FALSE(report[QStringLiteral("browserVisible")].toBool());
    EXPECT_EQ(browserEngineProcesses(static_cast<int>(program.pid())), 0);
    EXPECT_TRUE(program.terminate());
}

TEST(BrowserStart, BidRunStartsTheEngineAndShowsTheBrowser)
{
    // Due at once: the run starts at the first snipe check and counts down
    // for some two minutes, long enough to be seen.
    SnipingProgram setup(135);
    ASSERT_TRUE(setup.sim->started());
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) {
        return r[QStringLiteral("bidrunning")].toBool() && r[QStringLiteral("browserVisible")].toBool();
    });
    ASSERT_TRUE(report[QStringLiteral("bidrunning")].toBool()) << qPrintable(program.errorOutput());
    EXPECT_TRUE(report[QStringLiteral("browserVisible")].toBool());
    const int pid = static_cast<int>(program.pid());
    EXPECT_TRUE(waitUntil([pid] { return browserEngineProcesses(pid) > 0; }, 30));
    EXPECT_TRUE(program.terminate());
}
