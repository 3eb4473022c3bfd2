// The notification icon as a user meets it, under the test display's tray
// host: its tip, the double click that brings the window back, its menu, and
// leaving the program from it (or by SIGTERM) while a download hangs.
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

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;
namespace screen = quillet::test::ScreenDriver;

namespace {

const char* kSeed = R"({
  "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
  "auctions": [
    { "item": 4001, "title": "Brass Compass", "start_price": "5.00", "ends_in_seconds": 7200 },
    { "item": 4002, "title": "Silver Spoon", "start_price": "3.00", "ends_in_seconds": 7200 }
  ]
})";

bool trayIconShown(const QJsonObject& report)
{
    const QJsonObject icon = report[QStringLiteral("trayIcon")].toObject();
    return icon[QStringLiteral("shown")].toBool() && icon[QStringLiteral("place")][QStringLiteral("w")].toInt() > 0;
}

QPoint iconCentre(const QJsonObject& report)
{
    return screen::centre(report[QStringLiteral("trayIcon")][QStringLiteral("place")].toObject());
}

// The tray host may still move the icon after it first shows it (a busy machine
// is slow to lay out its panel): the icon's place counts once it has stayed the
// same over three reports.
QJsonObject waitForSteadyIcon(ProgramRun& program)
{
    QJsonObject report = program.report();
    QJsonObject place = report[QStringLiteral("trayIcon")][QStringLiteral("place")].toObject();
    int same = 0;
    QElapsedTimer waited;
    waited.start();
    while (same < 2 && waited.elapsed() < 10000) {
        QThread::msleep(250);
        report = program.report();
        const QJsonObject now = report[QStringLiteral("trayIcon")][QStringLiteral("place")].toObject();
        same = (trayIconShown(report) && now == place) ? same + 1 : 0;
        place = now;
    }
    return report;
}

// Children of the tray host's windows: one per icon it holds.
int trayHostChildren()
{
    QProcess search;
    search.start(
        QStringLiteral("xdotool"), { QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer") });
    search.waitForFinished(10000);
    int children = 0;
    for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        QProcess tree;
        tree.start(QStringLiteral("xwininfo"),
            { QStringLiteral("-children"), QStringLiteral("-id"), QString::fromLatin1(id.trimmed()) });
        tree.waitForFinished(10000);
        const QString out = QString::fromLatin1(tree.readAllStandardOutput());
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1String("0x")) && line.contains(QLatin1String("22x22")))
                ++children;
        }
    }
    return children;
}

} // namespace

class Tray : public OnPrivateDisplay {
protected:
    TempEnvironment env;
};

TEST_F(Tray, IconTipDoubleClickAndMenu)
{
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
    }
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    QJsonObject report = waitFor(program, 10, trayIconShown);
    ASSERT_TRUE(trayIconShown(report)) << "no tray host on the display?";
    report = waitForSteadyIcon(program);
    EXPECT_EQ(report[QStringLiteral("trayIcon")][QStringLiteral("tip")].toString(), QStringLiteral("Quillet Sniper"));
    EXPECT_FALSE(report[QStringLiteral("visible")].toBool());
    const QPoint icon = iconCentre(report);

    // Resting the pointer on the icon shows its tip.
    screen::moveTo(icon - QPoint(3, 3));
    screen::moveTo(icon);
    report = waitFor(program, 10, [](const QJsonObject& r) {
        return !r[QStringLiteral("trayIcon")][QStringLiteral("tipOnScreen")].toString().isEmpty();
    });
    EXPECT_EQ(
        report[QStringLiteral("trayIcon")][QStringLiteral("tipOnScreen")].toString(), QStringLiteral("Quillet Sniper"));
    screenshot(QStringLiteral("tray-tip"));

    // A single click does nothing. The secondary button then opens the menu
    // with exactly its entries: once the menu shows, the click before it has
    // been handled, and the window must still be hidden.
    ASSERT_TRUE(screen::click(icon, 1, 1));
    ASSERT_TRUE(screen::click(icon, 3, 1));
    report = waitFor(
        program, 10, [](const QJsonObject& r) { return screen::window(r, QStringLiteral("mnuOptions")).has_value(); });
    const auto menu = screen::window(report, QStringLiteral("mnuOptions"));
    ASSERT_TRUE(menu.has_value());
    EXPECT_FALSE(report[QStringLiteral("visible")].toBool());
    QStringList shown;
    for (const QJsonValue& entry : (*menu)[QStringLiteral("controls")].toArray())
        shown << (entry[QStringLiteral("kind")].toString() == QLatin1String("separator")
                ? QStringLiteral("---")
                : entry[QStringLiteral("text")].toString());
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("Watch Auction"), QStringLiteral("Update Items"), QStringLiteral("---"),
            QStringLiteral("Ebay Search"), QStringLiteral("Bid History"), QStringLiteral("---"),
            QStringLiteral("Exit") }));
    screenshot(QStringLiteral("tray-menu"), screen::rectangle(*menu));
    screen::key(QStringLiteral("Escape"));
    report = waitFor(
        program, 10, [](const QJsonObject& r) { return !screen::window(r, QStringLiteral("mnuOptions")).has_value(); });
    ASSERT_FALSE(screen::window(report, QStringLiteral("mnuOptions")).has_value());

    // A double click shows the window.
    ASSERT_TRUE(screen::click(icon, 1, 2));
    report = waitFor(program, 10, [](const QJsonObject& r) { return r[QStringLiteral("visible")].toBool(); });
    EXPECT_TRUE(report[QStringLiteral("visible")].toBool());
    ASSERT_TRUE(program.terminate());
}

// Leaving while an item page hangs: the download is cancelled, the list saved
// and no icon is left in the tray host; by the menu's "Exit" and by SIGTERM.
TEST_F(Tray, LeavingDuringAHangingDownload)
{
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
    ASSERT_FALSE(seedFile.isEmpty());
    SimRun sim({ QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim.started());

    enum class Way { Menu, Sigterm };
    for (const Way way : { Way::Menu, Way::Sigterm }) {
        SCOPED_TRACE(way == Way::Menu ? "menu Exit" : "SIGTERM");
        {
            SettingsStore store(env.storePath());
            pointSitesAt(store, sim.base());
            ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
            for (const char* item : { "4001", "4002" }) {
                const QString key = Keys::item(QString::fromLatin1(item));
                store.writeText(key, QStringLiteral("Mybid"), QStringLiteral("W: 0"));
                // Not written by the program: gone after a real save.
                store.writeText(key, QStringLiteral("Leftover"), QStringLiteral("x"));
            }
        }
        const QJsonObject hang { { QStringLiteral("match"), QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem") },
            { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 100 },
            { QStringLiteral("ms"), 60000 } };
        sim.post(QStringLiteral("faults"), QJsonDocument(hang));
        const int iconsBefore = trayHostChildren();
        int lastSeq = 0;
        for (const QJsonValue& r : sim.get(QStringLiteral("requests")).array())
            lastSeq = std::max(lastSeq, r[QStringLiteral("seq")].toInt());

        ProgramRun program;
        ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
        QJsonObject report = waitFor(program, 10, trayIconShown);
        ASSERT_TRUE(trayIconShown(report));
        report = waitForSteadyIcon(program);
        EXPECT_EQ(trayHostChildren(), iconsBefore + 1);

        // Wait until an item page request is held open by the site.
        const auto hanging = [&sim, lastSeq] {
            for (const QJsonValue& r : sim.get(QStringLiteral("requests?since=%1").arg(lastSeq)).array()) {
                if (r[QStringLiteral("target")].toString().contains(QLatin1String("ViewItem"))
                    && r[QStringLiteral("status")].toInt() == 0)
                    return true;
            }
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        while (!hanging() && waited.elapsed() < 20000)
            QThread::msleep(100);
        ASSERT_TRUE(hanging()) << "no item page download started";

        QElapsedTimer leaving;
        if (way == Way::Menu) {
            ASSERT_TRUE(screen::click(iconCentre(report), 3, 1));
            report = waitFor(program, 10,
                [](const QJsonObject& r) { return screen::window(r, QStringLiteral("mnuOptions")).has_value(); });
            const auto menu = screen::window(report, QStringLiteral("mnuOptions"));
            ASSERT_TRUE(menu.has_value());
            const auto exit = screen::control(*menu, QStringLiteral("mnuExit"));
            ASSERT_TRUE(exit.has_value());
            leaving.start();
            ASSERT_TRUE(screen::click(screen::centre(*exit)));
        } else {
            leaving.start();
            ::kill(static_cast<pid_t>(program.pid()), SIGTERM);
        }
        // The hang lasts a minute and a transfer may take 30 s: ending well
        // before either shows the download was cancelled.
        ASSERT_TRUE(program.waitForExit(std::chrono::seconds(15))) << qPrintable(program.errorOutput());
        std::printf("ended %lld ms after the request to leave\n", static_cast<long long>(leaving.elapsed()));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(trayHostChildren(), iconsBefore);

        SettingsStore store(env.storePath());
        EXPECT_EQ(store.subkeys(Keys::kItems), (QStringList { QStringLiteral("4001"), QStringLiteral("4002") }));
        for (const char* item : { "4001", "4002" }) {
            const QString key = Keys::item(QString::fromLatin1(item));
            EXPECT_EQ(store.readText(key, QStringLiteral("Leftover"), QStringLiteral("gone")), QStringLiteral("gone"))
                << item;
            EXPECT_EQ(store.readText(key, QStringLiteral("Mybid")), QStringLiteral("W: 0")) << item;
        }
    }
}

// A panel that comes up after the program: the program started without a
// notification area (its window shown, as the only way in) and moves its
// icon there as soon as the tray host appears; the icon's menu then works.
TEST(LateTray, AHostThatAppearsAfterTheProgramGetsTheIcon)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
    PrivateDisplay display(false);
    ASSERT_TRUE(display.ready());
    TempEnvironment env;
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
    }
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    QJsonObject report
        = waitFor(program, 10, [](const QJsonObject& r) { return r[QStringLiteral("visible")].toBool(); });
    EXPECT_TRUE(report[QStringLiteral("visible")].toBool()) << "without a tray the window is the way in";
    EXPECT_FALSE(report[QStringLiteral("tray")].toBool());
    EXPECT_FALSE(trayIconShown(report));

    ASSERT_TRUE(display.startTrayHost());
    report = waitFor(
        program, 60, [](const QJsonObject& r) { return r[QStringLiteral("tray")].toBool() && trayIconShown(r); });
    ASSERT_TRUE(report[QStringLiteral("tray")].toBool()) << "the late tray host was not used";
    ASSERT_TRUE(trayIconShown(report));
    report = waitForSteadyIcon(program);
    EXPECT_EQ(trayHostChildren(), 1);
    screenshot(QStringLiteral("late-tray"));

    ASSERT_TRUE(screen::click(iconCentre(report), 3, 1));
    report = waitFor(
        program, 10, [](const QJsonObject& r) { return screen::window(r, QStringLiteral("mnuOptions")).has_value(); });
    ASSERT_TRUE(screen::window(report, QStringLiteral("mnuOptions")).has_value());
    screen::key(QStringLiteral("Escape"));
    ASSERT_TRUE(program.terminate());
}
