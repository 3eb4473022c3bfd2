// The real program sniping four auctions of two groups on the simulated site
// (its clock 3 h 5 s ahead): once the first auction of the group "GPU" is won
// and read after its end, its group-mates bid no more. One is still armed and
// goes back to watch at once; the other is counting down and sends nothing at
// its moment. The row of another group still bids.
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
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;
namespace screen = quillet::test::ScreenDriver;

namespace {

constexpr int kOffset = 3 * 3600 + 5;
const QString kUser = QStringLiteral("anna77");
const QString kPassword = QStringLiteral("pw-anna-3141");
const QString kGreen = QStringLiteral("65280");

struct Armed {
    QString item;
    int endsIn; // seconds from the start of the test, on the site clock
    QString amount;
    QString group; // as stored: names compare without letter case and outer blanks
};

// With a lead of 5 s a run starts 125 s before its end: the first three run
// at once. The won one ends first; the second of its group is counting down
// when that win is read, the fourth is still armed (its run would start at 85 s).
const Armed kWon { QStringLiteral("6101"), 40, QStringLiteral("30.00"), QStringLiteral("GPU") };
const Armed kCountingDown { QStringLiteral("6102"), 85, QStringLiteral("31.00"), QStringLiteral("gpu ") };
const Armed kOtherGroup { QStringLiteral("6103"), 55, QStringLiteral("32.00"), QStringLiteral("Lamp") };
const Armed kStillArmed { QStringLiteral("6104"), 210, QStringLiteral("33.00"), QStringLiteral("Gpu") };
const Armed kAll[] = { kWon, kCountingDown, kOtherGroup, kStillArmed };

QString cell(const QJsonObject& report, const Armed& a, const char* column)
{
    return rowOf(report, a.item)[QString::fromLatin1(column)].toString();
}

int webBids(SimRun& sim, const QString& item)
{
    int count = 0;
    for (const QJsonValue& bid : sim.get(QStringLiteral("bids")).array()) {
        count += bid[QStringLiteral("item")].toVariant().toString() == item
            && bid[QStringLiteral("source")].toString() == QLatin1String("web");
    }
    return count;
}

QString dump(const QJsonObject& report)
{
    return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
}

// The screenshot is of a display of the test's own.
class SnipeGroups : public OnPrivateDisplay { };

} // namespace

TEST_F(SnipeGroups, AWonAuctionStopsTheOtherSnipesOfItsGroupOnly)
{
    TempEnvironment env;
    const QDateTime start = QDateTime::currentDateTime().addSecs(kOffset);
    QJsonArray auctions;
    for (const Armed& a : kAll)
        auctions.append(QJsonObject { { QStringLiteral("item"), a.item.toInt() },
            { QStringLiteral("title"), QStringLiteral("Graphics card ") + a.item },
            { QStringLiteral("start_price"), QStringLiteral("10.00") },
            { QStringLiteral("ends_at"), start.addSecs(a.endsIn).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) } });
    const QJsonObject seed { { QStringLiteral("offset_seconds"), kOffset },
        { QStringLiteral("accounts"),
            QJsonArray {
                QJsonObject { { QStringLiteral("user"), kUser }, { QStringLiteral("password"), kPassword } } } },
        { QStringLiteral("auctions"), auctions } };
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), QJsonDocument(seed).toJson());
    SimRun sim({ QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim.started());
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim.base());
        writeLogin(store, kUser, kPassword);
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("5"));
        for (const Armed& a : kAll) {
            store.writeText(Keys::item(a.item), QStringLiteral("Mybid"), QStringLiteral("S: ") + a.amount);
            store.writeText(Keys::item(a.item), QStringLiteral("Group"), a.group);
        }
        // The user showed the "Group" column in an earlier run.
        store.writeText(
            Keys::kWindow, QStringLiteral("ColumnWidths"), QStringLiteral("67,190,33,67,67,96,110,20,0,0,96,70"));
    }
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    // The win is read after its end; the armed group-mate is back to watch at once.
    QJsonObject report = waitFor(program, 120, [](const QJsonObject& r) {
        return cell(r, kWon, "Color") == kGreen && cell(r, kStillArmed, "My Max Bid").startsWith(QLatin1String("W: "));
    });
    ASSERT_EQ(cell(report, kWon, "Color"), kGreen) << qPrintable(dump(report));
    EXPECT_EQ(cell(report, kWon, "My Max Bid"), QStringLiteral("E: ") + kWon.amount);
    EXPECT_EQ(cell(report, kStillArmed, "My Max Bid"), QStringLiteral("W: ") + kStillArmed.amount);
    EXPECT_EQ(cell(report, kStillArmed, "Note"), QStringLiteral("Group won"));
    EXPECT_EQ(cell(report, kStillArmed, "Group"), kStillArmed.group);
    // The counting-down group-mate has not reached its moment yet.
    EXPECT_EQ(cell(report, kCountingDown, "My Max Bid"), QStringLiteral("B: ") + kCountingDown.amount)
        << qPrintable(dump(report));
    {
        // Saved at once.
        SettingsStore store(env.storePath());
        EXPECT_EQ(store.readText(Keys::item(kStillArmed.item), QStringLiteral("Mybid")),
            QStringLiteral("W: ") + kStillArmed.amount);
        EXPECT_EQ(store.readText(Keys::item(kStillArmed.item), QStringLiteral("Group")), kStillArmed.group);
    }

    // At its moment the counting-down group-mate sends nothing and goes back
    // to watch; the other group's row has bid.
    report = waitFor(program, 120, [](const QJsonObject& r) {
        return cell(r, kCountingDown, "My Max Bid").startsWith(QLatin1String("W: "))
            && cell(r, kOtherGroup, "My Max Bid").startsWith(QLatin1String("E: "));
    });
    EXPECT_EQ(cell(report, kCountingDown, "My Max Bid"), QStringLiteral("W: ") + kCountingDown.amount)
        << qPrintable(dump(report));
    EXPECT_EQ(cell(report, kCountingDown, "Note"), QStringLiteral("Group won"));
    EXPECT_EQ(cell(report, kOtherGroup, "My Max Bid"), QStringLiteral("E: ") + kOtherGroup.amount);
    EXPECT_NE(cell(report, kOtherGroup, "Note"), QStringLiteral("Group won"));
    EXPECT_EQ(webBids(sim, kWon.item), 1);
    EXPECT_EQ(webBids(sim, kOtherGroup.item), 1);
    EXPECT_EQ(webBids(sim, kCountingDown.item), 0);
    EXPECT_EQ(webBids(sim, kStillArmed.item), 0);
    screenshot(QStringLiteral("snipe-groups"));

    // The journal tells why nothing went.
    QFile journal(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    QString stoodDown;
    for (const QString& line : QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("item=") + kCountingDown.item))
            stoodDown = line;
    }
    EXPECT_TRUE(stoodDown.contains(QLatin1String("outcome=cancelled"))) << qPrintable(stoodDown);
    EXPECT_TRUE(stoodDown.contains(QLatin1String("Group won"))) << qPrintable(stoodDown);
    EXPECT_TRUE(stoodDown.contains(QLatin1String("submitted=no"))) << qPrintable(stoodDown);
    EXPECT_TRUE(program.terminate());
}
