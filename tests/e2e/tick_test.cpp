// The two-second tick of the real program against the simulated site: the
// clock line keeps moving while an item page hangs.
#include "common/DateText.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kItemPath = QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=");

QJsonObject rowOf(const QJsonObject& report, const QString& item)
{
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray()) {
        if (row[QStringLiteral("Item #")].toString() == item)
            return row.toObject();
    }
    return {};
}

// Polls the state report until done() holds or the time is up.
QJsonObject waitFor(ProgramRun& program, int seconds, const std::function<bool(const QJsonObject&)>& done)
{
    QJsonObject last;
    const QDateTime until = QDateTime::currentDateTime().addSecs(seconds);
    while (QDateTime::currentDateTime() < until) {
        last = program.report();
        if (!last.isEmpty() && done(last))
            return last;
        QThread::msleep(200);
    }
    return last;
}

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
    QThread::sleep(4);
    const QJsonObject second = program.report();
    EXPECT_TRUE(reading(second)) << "the page no longer hangs: the test proves nothing";

    const auto shown
        = [](const QJsonObject& r) { return DateText::fromCellText(r[QStringLiteral("clock")].toString().mid(11)); };
    const auto before = shown(first);
    const auto after = shown(second);
    ASSERT_TRUE(before && after) << qPrintable(first[QStringLiteral("clock")].toString()) << " / "
                                 << qPrintable(second[QStringLiteral("clock")].toString());
    EXPECT_GE(before->secsTo(*after), 2) << "the clock line stood still during the download";
    screenshot(QStringLiteral("tick-clock-during-hung-read"));
    EXPECT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
}
