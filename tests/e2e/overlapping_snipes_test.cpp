// The real program sniping four auctions at once on the simulated site (its
// clock 3 h 5 s ahead), two ending in the same second and two 30 s and 90 s
// later, with a modal message box open across three of the bid moments: every
// confirmation reaches the site lead + 2 s before its own end, with its own
// amount, and every row ends in "E: ".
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
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;
namespace screen = quillet::test::ScreenDriver;

namespace {

constexpr int kOffset = 3 * 3600 + 5;
constexpr qint64 kLeadMs = 10'000;
const QString kUser = QStringLiteral("anna77");
const QString kPassword = QStringLiteral("pw-anna-3141");

struct Armed {
    QString item;
    int endsIn; // seconds after the first end
    QString amount;
};

const Armed kArmed[] = {
    { QStringLiteral("5001"), 0, QStringLiteral("31.00") },
    { QStringLiteral("5002"), 0, QStringLiteral("32.00") },
    { QStringLiteral("5003"), 30, QStringLiteral("33.00") },
    { QStringLiteral("5004"), 90, QStringLiteral("34.00") },
};

std::optional<QJsonObject> webBid(SimRun& sim, const QString& item)
{
    for (const QJsonValue& bid : sim.get(QStringLiteral("bids")).array()) {
        if (bid[QStringLiteral("item")].toVariant().toString() == item
            && bid[QStringLiteral("source")].toString() == QLatin1String("web"))
            return bid.toObject();
    }
    return std::nullopt;
}

// The message box is opened with the pointer: a display of the test's own.
class OverlappingSnipes : public OnPrivateDisplay { };

} // namespace

TEST_F(OverlappingSnipes, EachConfirmsAtItsOwnMomentWhileAMessageBoxIsOpen)
{
    TempEnvironment env;
    // The first two end 135 s from now on the site clock: their runs start at once.
    const QDateTime firstEnd = QDateTime::currentDateTime().addSecs(kOffset + 135);
    QJsonArray auctions;
    for (const Armed& a : kArmed)
        auctions.append(QJsonObject { { QStringLiteral("item"), a.item.toInt() },
            { QStringLiteral("title"), QStringLiteral("Lamp ") + a.item },
            { QStringLiteral("start_price"), QStringLiteral("10.00") },
            { QStringLiteral("ends_at"),
                firstEnd.addSecs(a.endsIn).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) } });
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
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
        for (const Armed& a : kArmed)
            store.writeText(Keys::item(a.item), QStringLiteral("Mybid"), QStringLiteral("S: ") + a.amount);
    }
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    // Two runs count down side by side.
    QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) {
        return r[QStringLiteral("bidRuns")].toInt() >= 2
            && r[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: "));
    });
    ASSERT_GE(report[QStringLiteral("bidRuns")].toInt(), 2) << qPrintable(QJsonDocument(report).toJson());
    screenshot(QStringLiteral("overlapping-snipes-countdown"));

    // A modal message box (the duplicate item's) opens before the first two
    // moments and stays open past the third.
    const auto untilSite
        = [](const QDateTime& siteTime) { return QDateTime::currentDateTime().addSecs(kOffset).msecsTo(siteTime); };
    while (untilSite(firstEnd) > kLeadMs + 2000 + 6000)
        QThread::msleep(200);
    const auto main = screen::window(report, QStringLiteral("frmWatch"));
    ASSERT_TRUE(main.has_value());
    ASSERT_TRUE(screen::click(screen::centre(*screen::control(*main, QStringLiteral("Text1")))));
    screen::key(QStringLiteral("ctrl+a"));
    screen::typeText(kArmed[0].item);
    ASSERT_TRUE(screen::click(screen::centre(*screen::control(*main, QStringLiteral("Command3")))));
    report = waitFor(
        program, 10, [](const QJsonObject& r) { return screen::window(r, QStringLiteral("QMessageBox")).has_value(); });
    ASSERT_TRUE(screen::window(report, QStringLiteral("QMessageBox")).has_value());
    screenshot(QStringLiteral("overlapping-snipes-message-box"));
    while (untilSite(firstEnd.addSecs(30)) > 0)
        QThread::msleep(200);
    report = program.report(std::chrono::seconds(2));
    EXPECT_TRUE(screen::window(report, QStringLiteral("QMessageBox")).has_value()) << "open across three moments";
    screen::key(QStringLiteral("Return"));

    report = waitFor(program, 150, [](const QJsonObject& r) {
        for (const Armed& a : kArmed) {
            if (!rowOf(r, a.item)[QStringLiteral("My Max Bid")].toString().startsWith(QLatin1String("E: ")))
                return false;
        }
        return true;
    });
    for (const Armed& a : kArmed) {
        SCOPED_TRACE(qPrintable(a.item));
        EXPECT_EQ(rowOf(report, a.item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: ") + a.amount);
        const std::optional<QJsonObject> bid = webBid(sim, a.item);
        ASSERT_TRUE(bid.has_value());
        EXPECT_EQ((*bid)[QStringLiteral("amount")].toString(), a.amount);
        const QJsonObject auction = sim.get(QStringLiteral("auctions/") + a.item).object();
        const double early = auction[QStringLiteral("end_ms")].toDouble() - (*bid)[QStringLiteral("at_ms")].toDouble();
        // Its own moment, not another's nor the end (a loaded machine may add a few hundred ms).
        EXPECT_NEAR(early, double(kLeadMs + 2000), 1500);
    }
    EXPECT_TRUE(program.terminate());
}
