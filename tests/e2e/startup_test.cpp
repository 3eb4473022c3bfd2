// The real program, started and ended as a user's session would.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// One watch-list row as the test writes it and expects it back, with every field kept as plain
// text so the comparisons below are exact string matches.
struct StoredItem {
    QString number, title, bids, price, mybid, endtime;
};

// The three rows include placeholder values such as "?" and "(Info not found)". After a save they
// must come back byte for byte, not rewritten or dropped.
const QList<StoredItem> kItems = {
    { QStringLiteral("110011"), QStringLiteral("Blue-Glass-Vase"), QStringLiteral("7"), QStringLiteral("US $12.50"),
        QStringLiteral("S: 20.00"), QStringLiteral("1/15/2027 6:30:00 PM") },
    { QStringLiteral("220022"), QStringLiteral("Old Clock"), QStringLiteral("0"), QStringLiteral("US $1.00"),
        QStringLiteral("W: 0"), QStringLiteral("?") },
    { QStringLiteral("330033"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("E: 5"),
        QStringLiteral("(Info not found)") },
};

// Writes each row under Keys::item(number), storing the number itself again as the "Item" value.
// Rows are written in kItems order.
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

// Each test gets its own TempEnvironment. Before every test, SetUp points the site entries at
// closedSite(), and tests that need a live server overwrite those entries afterwards.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store lives only inside SetUp, so it is closed again before any test starts the
        // program.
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
    // Listens on a free localhost port and never answers, so the program's item page reads stay
    // open.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    {
        SettingsStore store(env.storePath());
        // Points the "Item" site entry at the silent server, so every row read hangs. This write
        // comes after SetUp's pointSitesAt and replaces that entry.
        store.writeText(
            Keys::kSites, QStringLiteral("Item"), QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
        writeItems(store);
        // A value the program does not write: gone after a real save, which rebuilds the items.
        store.writeText(Keys::item(QStringLiteral("220022")), QStringLiteral("Leftover"), QStringLiteral("x"));
    }
    // Starts the real program with no arguments, against the fixture's store.
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    // The end request comes while the reads still hang. The assertion requires the program to end
    // anyway.
    ASSERT_TRUE(program.terminate()) << qPrintable(program.errorOutput());

    SettingsStore store(env.storePath());
    // Exactly three item keys must remain: none lost and none added by the end-time save.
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
    // readText returns the given fallback "gone" when the value is absent. Equality therefore
    // proves that the save rebuilt item 220022 without "Leftover".
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("220022")), QStringLiteral("Leftover"), QStringLiteral("gone")),
        QStringLiteral("gone"));
    // All group and other permission bits. The saved file must carry none of them, leaving only
    // owner bits.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFileInfo(env.storePath()).permissions() & others);
}

// The store holds only SetUp's site entries. One start and end must add the default interval and
// leave the list empty.
TEST_F(Startup, EmptyStoreStoresTheDefaultInterval)
{
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    ASSERT_TRUE(program.terminate());
    SettingsStore store(env.storePath());
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("AutoUpdateTime")), QStringLiteral("5 Min"));
    EXPECT_TRUE(store.subkeys(Keys::kItems).isEmpty());
}

TEST_F(Startup, ALaterLaunchShowsTheRunningCopysWindowAndEnds)
{
    {
        SettingsStore store(env.storePath());
        writeItems(store);
        // A signed-in store means a shown window asks for no setup first.
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
    }
    ProgramRun first;
    ASSERT_TRUE(first.waitUntilRunning()) << qPrintable(first.errorOutput());
    // The running copy's state report as JSON. An empty object means no report was read.
    QJsonObject report = first.report();
    ASSERT_FALSE(report.isEmpty());
    // Without a notification area the window shows from the start.
    const bool tray = report[QStringLiteral("tray")].toBool();
    // The window shows at start only when there is no notification area, because this run passes
    // no "/show".
    ASSERT_EQ(report[QStringLiteral("visible")].toBool(), !tray);

    // Help and version answer without touching the running copy.
    for (const QString& option : { QStringLiteral("--help"), QStringLiteral("--version") }) {
        // A separate process started with only the option. It must finish within 20 s with status
        // 0 and print something on stdout.
        QProcess asked;
        asked.start(builtBinary(QStringLiteral("src/quillet-sniper")), { option });
        ASSERT_TRUE(asked.waitForFinished(20000));
        EXPECT_EQ(asked.exitCode(), 0);
        EXPECT_FALSE(asked.readAllStandardOutput().isEmpty()) << qPrintable(option);
    }
    // The running copy's window state is unchanged by the help and version runs.
    EXPECT_EQ(first.report()[QStringLiteral("visible")].toBool(), !tray);

    // A second normal launch must end by itself within 20 s, with status 0, after asking the first
    // copy to show its window.
    ProgramRun second;
    ASSERT_TRUE(second.waitForExit(std::chrono::seconds(20)));
    EXPECT_EQ(second.exitCode(), 0);
    // It says why it ends, and never that it runs.
    EXPECT_TRUE(
        second.errorOutput().contains(QLatin1String("Quillet Sniper is already running; its window was shown.\n")))
        << qPrintable(second.errorOutput());
    EXPECT_FALSE(second.errorOutput().contains(QLatin1String("Quillet Sniper running")));
    // Polls the first copy every 100 ms, for up to 20 s, until its report says visible.
    QDeadlineTimer deadline(std::chrono::seconds(20));
    while (!first.report()[QStringLiteral("visible")].toBool() && !deadline.hasExpired())
        QThread::msleep(100);
    report = first.report();
    EXPECT_TRUE(report[QStringLiteral("visible")].toBool()) << "the running copy's main window did not show";
    screenshot(QStringLiteral("second-launch-shows-the-window"));
    // The first copy must still be running: waiting 500 ms for it to exit has to time out.
    EXPECT_FALSE(first.waitForExit(std::chrono::milliseconds(500)));
    ASSERT_TRUE(first.terminate());
    SettingsStore store(env.storePath());
    // Ending the first copy still leaves all three stored rows.
    EXPECT_EQ(store.subkeys(Keys::kItems).size(), kItems.size());
}

// --help and --version answer on stdout and start nothing: no display is
// needed, and no store, lock or channel is made.
TEST_F(Startup, HelpAndVersionAnswerWithoutStartingAnything)
{
    // A second environment whose folders must stay empty. The copied process environment is taken
    // after it exists, and the expected help paths come from it.
    TempEnvironment fresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display variables, a run that tried to open a display could not answer normally, so
    // these cases show that none is opened.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const struct {
        QStringList arguments;
        QStringList output; // lines the answer holds
    } cases[] = {
        { { QStringLiteral("--version") }, { QStringLiteral("Quillet Sniper 1.7.0") } },
        { { QStringLiteral("-v") }, { QStringLiteral("Quillet Sniper 1.7.0") } },
        { { QStringLiteral("--help") },
            { QStringLiteral("Usage: quillet-sniper [/show]"),
                QStringLiteral("  -v, --version  show the version and end"),
                QStringLiteral("  settings, sign-in and watch list   ") + fresh.storePath(),
                QStringLiteral("  bid journal                        ") + fresh.dataHome()
                    + QStringLiteral("/Oltrane/bids.log"),
                QStringLiteral("  single-instance lock and channel   ") + fresh.runtimeDir()
                    + QStringLiteral("/quillet-sniper.lock") } },
        { { QStringLiteral("/show"), QStringLiteral("-h") }, { QStringLiteral("Usage: quillet-sniper [/show]") } },
    };
    // Each case runs in its own process. An expected line must match a whole stdout line, so text
    // that only shares part of a line fails.
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(builtBinary(QStringLiteral("src/quillet-sniper")), c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000)) << qPrintable(c.arguments.join(' '));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << qPrintable(c.arguments.join(' '));
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString& line : c.output)
            EXPECT_TRUE(lines.contains(line)) << qPrintable(line) << "\n" << qPrintable(lines.join('\n'));
        // Nothing may reach stderr for these options.
        EXPECT_TRUE(program.readAllStandardError().isEmpty()) << qPrintable(c.arguments.join(' '));
    }
    // The process must have created nothing in any of the fresh folders.
    for (const QString& folder : { fresh.configHome(), fresh.dataHome(), fresh.cacheHome(), fresh.runtimeDir() })
        EXPECT_TRUE(QDir(folder).isEmpty()) << qPrintable(folder);
}

// An option the program does not know gets the usage on stderr and status 2;
// nothing starts (no display is needed, no file or folder is made).
TEST_F(Startup, AnUnknownOptionGetsTheUsageAndStatusTwo)
{
    TempEnvironment fresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        { { QStringLiteral("--bogus") }, "--bogus" },
        { { QStringLiteral("-x") }, "-x" },
        { { QStringLiteral("/show"), QStringLiteral("--verbose") }, "--verbose" },
        { { QStringLiteral("--help"), QStringLiteral("--bogus") }, "--bogus" },
    };
    for (const auto& c : cases) {
        // Labels any failure in this loop with the option being tested.
        SCOPED_TRACE(c.named);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(builtBinary(QStringLiteral("src/quillet-sniper")), c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000)) << "it started";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // Status 2 separates a usage error from a normal end (0).
        EXPECT_EQ(program.exitCode(), 2);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split(QLatin1Char('\n'));
        // lines.value returns an empty string past the end, so a short stderr fails these
        // comparisons instead of indexing out of range.
        EXPECT_EQ(lines.value(0), QStringLiteral("quillet-sniper: unknown option: ") + QLatin1String(c.named));
        EXPECT_EQ(lines.value(1), QStringLiteral("Usage: quillet-sniper [/show]"));
        EXPECT_EQ(lines.value(2), QStringLiteral("       quillet-sniper --help | --version"));
        // The usage for an unknown option goes only to stderr.
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
    for (const QString& folder : { fresh.configHome(), fresh.dataHome(), fresh.cacheHome(), fresh.runtimeDir() })
        EXPECT_TRUE(QDir(folder).isEmpty()) << qPrintable(folder);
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
    // Only a single "/show" argument in any case shows the window. An extra argument or a longer
    // word does not.
    const struct {
        QStringList arguments;
        bool shown;
    } cases[] = {
        { { QStringLiteral("/SHOW") }, true },
        { { QStringLiteral("/Show") }, true },
        { {}, false },
        { { QStringLiteral("/show"), QStringLiteral("extra") }, false },
        { { QStringLiteral("/showx") }, false },
    };
    for (const auto& c : cases) {
        // Each case is a fresh program run with exactly these arguments, ended before the next
        // case starts.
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
        // Three rows in the store, so the late answer can be checked to hold the full list.
        SettingsStore store(env.storePath());
        writeItems(store);
    }
    ProgramRun program;
    // The kernel's list of files mapped into the child process. A display plugin appears there
    // once it is loaded.
    const QString maps = QStringLiteral("/proc/%1/maps").arg(program.pid());
    bool loadingPlugin = false;
    // Polls up to 10000 times, 500 µs apart. It stops early if the maps file cannot be opened, for
    // example once the process has gone.
    for (int i = 0; i < 10000 && !loadingPlugin; ++i) {
        QFile file(maps);
        if (!file.open(QIODevice::ReadOnly))
            break;
        // A path containing "/platforms/libq" marks a Qt platform plugin being mapped, which is
        // early in start-up.
        loadingPlugin = file.readAll().contains("/platforms/libq");
        if (!loadingPlugin)
            QThread::usleep(500);
    }
    ASSERT_TRUE(loadingPlugin) << "the program never reached its display plugin";
    ::kill(static_cast<pid_t>(program.pid()), SIGUSR1);

    // The early request must not have ended the process: it still reaches the running state.
    ASSERT_TRUE(program.waitUntilRunning()) << "ended by the early request: " << qPrintable(program.errorOutput());
    // The answer is a line on stderr starting with "quillet-state: ".
    ASSERT_TRUE(program.waitForOutput(QStringLiteral("quillet-state: "), std::chrono::seconds(10)))
        << "the early request was never answered";
    const QString output = program.errorOutput();
    // The JSON starts 15 characters past the prefix (the prefix's length) and runs to the next
    // newline. For example, prefix at 0 and newline at 40 give mid(15, 25).
    const qsizetype at = output.indexOf(QLatin1String("quillet-state: "));
    const QJsonObject report
        = QJsonDocument::fromJson(output.mid(at + 15, output.indexOf(QLatin1Char('\n'), at) - at - 15).toUtf8())
              .object();
    // The late answer already lists all three stored rows.
    EXPECT_EQ(report[QStringLiteral("rows")].toArray().size(), kItems.size());
    EXPECT_TRUE(program.terminate());
}

// Start-up does not wait for the site: with every item page answering only
// after a minute, the program runs, answers state requests and shows its
// list while the first reading of the list is still on its way, and ends at
// once when asked, with the list saved.
TEST_F(Startup, AnswersStateRequestsWhileASlowFirstReadingGoesOn)
{
    // Three auctions that end a day from now, so none ends during the test.
    const QString seed = writeFile(env.root() + QStringLiteral("/seed.json"),
        R"({ "auctions": [ { "item": 110011, "title": "Blue-Glass-Vase", "ends_in_seconds": 86400 },
                           { "item": 220022, "title": "Old Clock", "ends_in_seconds": 86400 },
                           { "item": 330033, "title": "Tin Toy", "ends_in_seconds": 86400 } ] })");
    // Starts the simulated site with that seed. Its base address is written into the store below.
    SimRun sim({ QStringLiteral("--seed"), seed });
    ASSERT_TRUE(sim.started());
    // Tells the simulator to hang requests whose path matches "/aw-cgi/" for 60000 ms, so the
    // first reading of the list stays unanswered for a minute.
    sim.post(QStringLiteral("faults"),
        QJsonDocument(QJsonObject { { QStringLiteral("match"), QStringLiteral("/aw-cgi/") },
            { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 10 },
            { QStringLiteral("ms"), 60000 } }));
    {
        SettingsStore store(env.storePath());
        // Points the sites at the simulator, replacing SetUp's entries.
        pointSitesAt(store, sim.base());
        // The version check, too, used to hold start-up while the list was read.
        store.writeText(Keys::kSites, QStringLiteral("Vendor"), sim.base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        writeItems(store);
    }
    // With "/show" the list window is up, so the report carries its rows and status lines.
    ProgramRun program({ QStringLiteral("/show") });
    // Start-up must finish within 20 s, well before the 60 s hang ends.
    ASSERT_TRUE(program.waitUntilRunning(std::chrono::seconds(20))) << qPrintable(program.errorOutput());
    QJsonObject report;
    // Stores the latest report and returns true once any row's "A" column is "U", the state this
    // test takes as "being read".
    const auto reading = [&] {
        report = program.report();
        for (const QJsonValue& row : report[QStringLiteral("rows")].toArray()) {
            if (row[QStringLiteral("A")].toString() == QLatin1String("U"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(reading, 20)) << "no row is being read: " << QJsonDocument(report).toJson().constData();
    // All three rows are listed while their reading is still on its way.
    EXPECT_EQ(report[QStringLiteral("rows")].toArray().size(), kItems.size());
    EXPECT_EQ(report[QStringLiteral("status1")].toString(), QStringLiteral(" Updating ..."));
    EXPECT_EQ(report[QStringLiteral("status2")].toString(), QStringLiteral(" Ebay Time In Sync "));
    // The end must come within 10 s, far shorter than the hang, so ending does not wait for the
    // pending reads.
    ASSERT_TRUE(program.terminate(std::chrono::seconds(10))) << qPrintable(program.errorOutput());

    SettingsStore store(env.storePath());
    // The list was saved on the way out despite the unanswered reads.
    EXPECT_EQ(store.subkeys(Keys::kItems).size(), kItems.size());
}
