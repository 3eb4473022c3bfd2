// The real program, started and ended as a user's session would.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

struct StoredItem {
    QString number, title, bids, price, mybid, endtime;
};

const QList<StoredItem> kItems = {
    {QStringLiteral("110011"), QStringLiteral("Blue-Glass-Vase"), QStringLiteral("7"), QStringLiteral("US $12.50"),
     QStringLiteral("S: 20.00"), QStringLiteral("1/15/2027 6:30:00 PM")},
    {QStringLiteral("220022"), QStringLiteral("Old Clock"), QStringLiteral("0"), QStringLiteral("US $1.00"),
     QStringLiteral("W: 0"), QStringLiteral("?")},
    {QStringLiteral("330033"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("E: 5"),
     QStringLiteral("(Info not found)")},
};

void writeItems(SettingsStore& store)
{
    for (const StoredItem& item : kItems) {
        const QString key = Keys::item(item.number);
        store.writeText(key, QStringLiteral("Item"), item.number);
        store.writeText(key, QStringLiteral("Title"), item.title);
        store.writeText(key, QStringLiteral("Bids"), item.bids);
        store.writeText(key, QStringLiteral("Price"), item.price);
        store.writeText(key, QStringLiteral("Mybid"), item.mybid);
        store.writeText(key, QStringLiteral("Endtime"), item.endtime);
    }
}

} // namespace

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
    }

    TempEnvironment env;
};

TEST_F(Startup, ListSurvivesSigtermUnchangedAndIsSavedOnTheWayOut)
{
    // Item pages from a server that takes the connection and never answers:
    // the rows are being read when the end request comes.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    {
        SettingsStore store(env.storePath());
        store.writeText(Keys::kSites, QStringLiteral("Item"), QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
        writeItems(store);
        // A value the program does not write: gone after a real save, which rebuilds the items.
        store.writeText(Keys::item(QStringLiteral("220022")), QStringLiteral("Leftover"), QStringLiteral("x"));
    }
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    ASSERT_TRUE(program.terminate()) << qPrintable(program.errorOutput());

    SettingsStore store(env.storePath());
    const QStringList keys = store.subkeys(Keys::kItems);
    ASSERT_EQ(keys.size(), kItems.size());
    for (const StoredItem& item : kItems) {
        const QString key = Keys::item(item.number);
        EXPECT_TRUE(keys.contains(item.number));
        EXPECT_EQ(store.readText(key, QStringLiteral("Title")), item.title);
        EXPECT_EQ(store.readText(key, QStringLiteral("Bids")), item.bids);
        EXPECT_EQ(store.readText(key, QStringLiteral("Price")), item.price);
        EXPECT_EQ(store.readText(key, QStringLiteral("Mybid")), item.mybid);
        EXPECT_EQ(store.readText(key, QStringLiteral("Endtime")), item.endtime);
    }
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("220022")), QStringLiteral("Leftover"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFileInfo(env.storePath()).permissions() & others);
}

TEST_F(Startup, EmptyStoreStoresTheDefaultInterval)
{
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    ASSERT_TRUE(program.terminate());
    SettingsStore store(env.storePath());
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("AutoUpdateTime")), QStringLiteral("5 Min"));
    EXPECT_TRUE(store.subkeys(Keys::kItems).isEmpty());
}

TEST_F(Startup, SecondCopyEndsSilentlyAndLeavesTheFirstRunning)
{
    {
        SettingsStore store(env.storePath());
        writeItems(store);
    }
    ProgramRun first;
    ASSERT_TRUE(first.waitUntilRunning()) << qPrintable(first.errorOutput());
    ProgramRun second({QStringLiteral("/show")});
    ASSERT_TRUE(second.waitForExit(std::chrono::seconds(20)));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.errorOutput().contains(QLatin1String("running")));
    EXPECT_FALSE(first.waitForExit(std::chrono::milliseconds(500)));
    ASSERT_TRUE(first.terminate());
    SettingsStore store(env.storePath());
    EXPECT_EQ(store.subkeys(Keys::kItems).size(), kItems.size());
}

// The window shows at start only for "/show" as the whole command line, in any
// letter case; otherwise the program lives in the notification area.
TEST_F(Startup, ShowSwitchIsTheWholeCommandLineInAnyCase)
{
    {
        SettingsStore store(env.storePath());
        // Signed-in data present, so showing the window asks for no setup.
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
    }
    const struct {
        QStringList arguments;
        bool shown;
    } cases[] = {
        {{QStringLiteral("/SHOW")}, true},
        {{QStringLiteral("/Show")}, true},
        {{}, false},
        {{QStringLiteral("/show"), QStringLiteral("extra")}, false},
        {{QStringLiteral("/showx")}, false},
    };
    for (const auto& c : cases) {
        ProgramRun program(c.arguments);
        ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
        const QJsonObject report = program.report();
        ASSERT_FALSE(report.isEmpty());
        // Without a notification area the window must show whatever the command line says.
        const bool expected = c.shown || !report[QStringLiteral("tray")].toBool();
        EXPECT_EQ(report[QStringLiteral("visible")].toBool(), expected) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(program.terminate());
    }
}

// A state request that comes while the program is still starting (here: as
// soon as it loads its display plugin, long before its window or list
// exist) is answered once it runs, instead of ending the process.
TEST_F(Startup, StateRequestDuringStartUpIsAnsweredLater)
{
    {
        SettingsStore store(env.storePath());
        writeItems(store);
    }
    ProgramRun program;
    const QString maps = QStringLiteral("/proc/%1/maps").arg(program.pid());
    bool loadingPlugin = false;
    for (int i = 0; i < 10000 && !loadingPlugin; ++i) {
        QFile file(maps);
        if (!file.open(QIODevice::ReadOnly))
            break;
        loadingPlugin = file.readAll().contains("/platforms/libq");
        if (!loadingPlugin)
            QThread::usleep(500);
    }
    ASSERT_TRUE(loadingPlugin) << "the program never reached its display plugin";
    ::kill(static_cast<pid_t>(program.pid()), SIGUSR1);

    ASSERT_TRUE(program.waitUntilRunning()) << "ended by the early request: " << qPrintable(program.errorOutput());
    program.waitForOutput(QStringLiteral("quillet-state: "), std::chrono::seconds(10));
    const QString output = program.errorOutput();
    const qsizetype at = output.indexOf(QLatin1String("quillet-state: "));
    ASSERT_GE(at, 0) << "the early request was never answered";
    const QJsonObject report
        = QJsonDocument::fromJson(output.mid(at + 15, output.indexOf(QLatin1Char('\n'), at) - at - 15).toUtf8())
              .object();
    EXPECT_EQ(report[QStringLiteral("rows")].toArray().size(), kItems.size());
    EXPECT_TRUE(program.terminate());
}

// Start-up does not wait for the site: with every item page answering only
// after a minute, the program runs, answers state requests and shows its
// list while the first reading of the list is still on its way, and ends at
// once when asked, with the list saved.
TEST_F(Startup, AnswersStateRequestsWhileASlowFirstReadingGoesOn)
{
    const QString seed = writeFile(env.root() + QStringLiteral("/seed.json"),
        R"({ "auctions": [ { "item": 110011, "title": "Blue-Glass-Vase", "ends_in_seconds": 86400 },
                           { "item": 220022, "title": "Old Clock", "ends_in_seconds": 86400 },
                           { "item": 330033, "title": "Tin Toy", "ends_in_seconds": 86400 } ] })");
    SimRun sim({ QStringLiteral("--seed"), seed });
    ASSERT_TRUE(sim.started());
    sim.post(QStringLiteral("faults"),
        QJsonDocument(QJsonObject { { QStringLiteral("match"), QStringLiteral("/aw-cgi/") },
            { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 10 },
            { QStringLiteral("ms"), 60000 } }));
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim.base());
        // The version check, too, used to hold start-up while the list was read.
        store.writeText(Keys::kSites, QStringLiteral("Vendor"), sim.base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        writeItems(store);
    }
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning(std::chrono::seconds(20))) << qPrintable(program.errorOutput());
    QJsonObject report;
    const auto reading = [&] {
        report = program.report();
        for (const QJsonValue& row : report[QStringLiteral("rows")].toArray()) {
            if (row[QStringLiteral("A")].toString() == QLatin1String("U"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(reading, 20)) << "no row is being read: " << QJsonDocument(report).toJson().constData();
    EXPECT_EQ(report[QStringLiteral("rows")].toArray().size(), kItems.size());
    EXPECT_EQ(report[QStringLiteral("status1")].toString(), QStringLiteral(" Updating ..."));
    EXPECT_EQ(report[QStringLiteral("status2")].toString(), QStringLiteral(" Ebay Time In Sync "));
    ASSERT_TRUE(program.terminate(std::chrono::seconds(10))) << qPrintable(program.errorOutput());

    SettingsStore store(env.storePath());
    EXPECT_EQ(store.subkeys(Keys::kItems).size(), kItems.size());
}
