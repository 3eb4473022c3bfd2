// The real program keeps the computer awake through the login manager on a
// private system bus (the stand-in of tests/support answers): the inhibitor
// is taken once a snipe is due within the hour, held through its run and
// closed when the run has ended. Without a login manager the program says so
// once and snipes on.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/LoginManagerBus.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

constexpr int kOffset = 2 * 3600;
const QString kItem = QStringLiteral("4101");
const QString kNoLoginManager = QStringLiteral("Quillet Sniper: no login manager");

// A site with one auction ending `seconds` from now, and a store armed to snipe it.
struct ArmedSnipe {
    ArmedSnipe(int seconds, const QString& mybid)
    {
        const QString endsAt
            = QDateTime::currentDateTime().addSecs(kOffset + seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QByteArray seed = QStringLiteral(R"({ "offset_seconds": %1,
  "accounts": [ { "user": "nora", "password": "pw-nora" } ],
  "auctions": [ { "item": %2, "title": "Walnut Mantel Clock", "start_price": "10.00", "ends_at": "%3" } ] })")
                                    .arg(kOffset)
                                    .arg(kItem, endsAt)
                                    .toUtf8();
        sim = std::make_unique<SimRun>(
            QStringList { QStringLiteral("--seed"), writeFile(env.root() + QStringLiteral("/seed.json"), seed) });
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        writeLogin(store, QStringLiteral("nora"), QStringLiteral("pw-nora"));
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("0"));
        store.writeText(Keys::item(kItem), QStringLiteral("Mybid"), mybid);
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
};

QString myMaxBid(const QJsonObject& report)
{
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray()) {
        if (row[QStringLiteral("Item #")].toString() == kItem)
            return row[QStringLiteral("My Max Bid")].toString();
    }
    return {};
}

TEST(StayAwake, HoldsTheInhibitorFromTheArmedSnipeThroughItsRunAndClosesItAfter)
{
    // The run starts at once (its auction ends within lead + 2 minutes) and
    // ends without a bid: the maximum is below the start price.
    ArmedSnipe snipe(100, QStringLiteral("S: 5.00"));
    ASSERT_TRUE(snipe.sim->started());
    LoginManagerBus bus;
    ASSERT_TRUE(bus.started()) << "dbus-daemon or the fake login manager did not start";
    snipe.env.useSystemBus(bus.address());
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    ASSERT_TRUE(bus.waitForLine(QStringLiteral("inhibit 1 "), 60)) << qPrintable(program.errorOutput());
    // The first tick may already find the run started.
    const QString taken = bus.linesStartingWith(QStringLiteral("inhibit 1 ")).value(0);
    const QString asked = QStringLiteral("inhibit 1 what=sleep:idle who=Quillet Sniper why=%1 mode=block");
    EXPECT_TRUE(
        taken == asked.arg(QLatin1String("A snipe is due")) || taken == asked.arg(QLatin1String("A bid is under way")))
        << taken.toStdString();

    QJsonObject report;
    bool sawRun = false;
    bool releasedDuringRun = false;
    const bool ended = waitUntil(
        [&] {
            report = program.report();
            const bool running = report[QStringLiteral("bidrunning")].toBool();
            sawRun = sawRun || running;
            releasedDuringRun
                = releasedDuringRun || (running && !bus.linesStartingWith(QStringLiteral("released")).isEmpty());
            return myMaxBid(report).startsWith(QLatin1String("E: "));
        },
        150);
    ASSERT_TRUE(ended) << qPrintable(QJsonDocument(report).toJson());
    EXPECT_TRUE(sawRun);
    EXPECT_FALSE(releasedDuringRun);
    // Nothing is due any more: the program closes its descriptor.
    ASSERT_TRUE(bus.waitForLine(QStringLiteral("released 1"), 20)) << qPrintable(bus.lines().join('\n'));
    EXPECT_EQ(bus.linesStartingWith(QStringLiteral("inhibit")).size(), 1) << qPrintable(bus.lines().join('\n'));
    EXPECT_FALSE(program.errorOutput().contains(kNoLoginManager));
    EXPECT_TRUE(program.terminate());
}

struct MissingCase {
    const char* name;
    bool busRuns; // the bus runs, nobody owns the login manager's name
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class StayAwakeWithoutLoginManager : public ::testing::TestWithParam<MissingCase> { };

TEST_P(StayAwakeWithoutLoginManager, SaysSoOnceAndKeepsWatching)
{
    // Due within the hour, but far from its run.
    ArmedSnipe snipe(30 * 60, QStringLiteral("S: 30.00"));
    ASSERT_TRUE(snipe.sim->started());
    LoginManagerBus bus(false);
    if (GetParam().busRuns) {
        ASSERT_TRUE(bus.started());
        snipe.env.useSystemBus(bus.address());
    }
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    ASSERT_TRUE(program.waitForOutput(kNoLoginManager, std::chrono::seconds(60))) << qPrintable(program.errorOutput());

    // Several more ticks go by (the clock line moves) and the program keeps answering.
    QStringList clocks;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QString clock = program.report()[QStringLiteral("clock")].toString();
            if (!clock.isEmpty() && !clocks.contains(clock))
                clocks << clock;
            return clocks.size() >= 4;
        },
        60));
    EXPECT_EQ(program.errorOutput().count(kNoLoginManager), 1) << qPrintable(program.errorOutput());
    EXPECT_EQ(myMaxBid(program.report()), QStringLiteral("S: 30.00"));
    EXPECT_TRUE(program.terminate());
}

INSTANTIATE_TEST_SUITE_P(Buses, StayAwakeWithoutLoginManager,
    ::testing::Values(MissingCase { "NameNotOwned", true }, MissingCase { "NoBus", false }),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
