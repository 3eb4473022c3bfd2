// The real program watching auctions on the simulated site: rows fill in from
// the item pages, the site clock is measured, rows are coloured by state, the
// auto update refreshes them, and a site that goes away and comes back is
// reported and recovered from.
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
#include <QThread>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

constexpr int kOffset = 3 * 3600 + 5;

const char* kSeed = R"({
  "offset_seconds": 10805,
  "accounts": [ { "user": "anna77", "password": "pw-anna" }, { "user": "bob_b", "password": "pw-bob" } ],
  "auctions": [
    { "item": 1001, "title": "Blue Glass Vase", "start_price": "5.00", "ends_in_seconds": 7200,
      "bids": [ { "user": "bob_b", "max": "9.00" } ] },
    { "item": 1002, "title": "Art Deco Lamp", "layout": "seller_box", "start_price": "20.00", "ends_in_seconds": 7200 },
    { "item": 1003, "title": "Brass Telescope", "start_price": "45.00", "ends_in_seconds": -600,
      "bids": [ { "user": "bob_b", "max": "82.00" } ] },
    { "item": 1004, "title": "Pocket Watch", "start_price": "15.00", "ends_in_seconds": 7200,
      "bids": [ { "user": "anna77", "max": "22.00" } ] },
    { "item": 1005, "title": "Tea Set", "start_price": "18.00", "ends_in_seconds": -1800,
      "bids": [ { "user": "anna77", "max": "31.00" } ] }
  ]
})";

QMap<QString, QJsonObject> rowsByItem(const QJsonObject& report)
{
    QMap<QString, QJsonObject> rows;
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray())
        rows[row[QStringLiteral("Item #")].toString()] = row.toObject();
    return rows;
}

int readRows(const QJsonObject& report)
{
    int count = 0;
    for (const QJsonObject& row : rowsByItem(report))
        count += row[QStringLiteral("A")].toString() == QLatin1String("R");
    return count;
}

} // namespace

TEST(Watching, RowsFillColourRefreshAndRecoverAgainstTheSite)
{
    TempEnvironment env;
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
    ASSERT_FALSE(seedFile.isEmpty());
    auto sim = std::make_unique<SimRun>(QStringList { QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim->started());
    const quint16 port = sim->port();
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
        writeAutoUpdate(store, true);
        writeAutoUpdateTime(store, QStringLiteral("30 Sec"));
        for (const char* item : { "1001", "1002", "1003", "1004", "1005" })
            store.writeText(Keys::item(QString::fromLatin1(item)), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
    }

    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    // Right after start-up every row is read in one pass, top to bottom, as
    // "Update All" does (the two-second tick would take the bottom row first).
    QJsonObject report = waitFor(program, 40, [&](const QJsonObject& r) {
        return readRows(r) == 5 && DateText::fromCellText(r[QStringLiteral("clock")].toString().mid(11)).has_value();
    });
    ASSERT_EQ(readRows(report), 5) << qPrintable(QString::fromUtf8(QJsonDocument(report).toJson()));
    QStringList firstReads;
    for (const QJsonValue& entry : sim->get(QStringLiteral("requests")).array()) {
        const QString target = entry[QStringLiteral("target")].toString();
        if (target.contains(QLatin1String("ViewItem")) && firstReads.size() < 5)
            firstReads << target.section(QLatin1Char('='), -1);
    }
    EXPECT_EQ(firstReads,
        QStringList({ QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"), QStringLiteral("1004"),
            QStringLiteral("1005") }));

    // The site clock: +3 h 5 s measured to a tenth of a second, and the clock line shows site time.
    EXPECT_EQ(report[QStringLiteral("timeoffset")].toInt(), kOffset);
    EXPECT_NEAR(report[QStringLiteral("timeoffsetms")].toDouble(), kOffset * 1000.0, 150);
    const QString clock = report[QStringLiteral("clock")].toString();
    ASSERT_TRUE(clock.startsWith(QLatin1String("Ebay Time: "))) << qPrintable(clock);
    const auto shown = DateText::fromCellText(clock.mid(11));
    ASSERT_TRUE(shown.has_value()) << qPrintable(clock);
    EXPECT_LE(std::abs(shown->secsTo(QDateTime::currentDateTime().addSecs(kOffset))), 5);

    auto rows = rowsByItem(report);
    EXPECT_EQ(rows[QStringLiteral("1001")][QStringLiteral("Item Title")].toString(), QStringLiteral("Blue-Glass-Vase"));
    EXPECT_EQ(rows[QStringLiteral("1001")][QStringLiteral("High Bidder")].toString(), QStringLiteral("bob_b"));
    EXPECT_EQ(rows[QStringLiteral("1002")][QStringLiteral("Item Title")].toString(), QStringLiteral("Art-Deco-Lamp"));
    EXPECT_EQ(rows[QStringLiteral("1003")][QStringLiteral("Ends")].toString(), QStringLiteral("Ended"));
    EXPECT_EQ(rows[QStringLiteral("1005")][QStringLiteral("High Bidder")].toString(), QStringLiteral("anna77"));

    // Colours follow the rule: running white, ended red, leading cyan, won green.
    report = waitFor(program, 10, [](const QJsonObject& r) {
        return rowsByItem(r)[QStringLiteral("1005")][QStringLiteral("Color")].toString() == QLatin1String("65280");
    });
    rows = rowsByItem(report);
    EXPECT_EQ(rows[QStringLiteral("1001")][QStringLiteral("Color")].toString(), QStringLiteral("16777215"));
    EXPECT_EQ(rows[QStringLiteral("1002")][QStringLiteral("Color")].toString(), QStringLiteral("16777215"));
    EXPECT_EQ(rows[QStringLiteral("1003")][QStringLiteral("Color")].toString(), QStringLiteral("255"));
    EXPECT_EQ(rows[QStringLiteral("1004")][QStringLiteral("Color")].toString(), QStringLiteral("16776960"));
    EXPECT_EQ(rows[QStringLiteral("1005")][QStringLiteral("Color")].toString(), QStringLiteral("65280"));
    screenshot(QStringLiteral("watching-coloured-list"));

    // "30 Sec" auto update: every item page is read again within the next ticks.
    // -1 when the simulator's log could not be read (a busy machine): not a change.
    auto itemReads = [&sim](const QString& item) {
        const QJsonDocument log = sim->get(QStringLiteral("requests"));
        if (!log.isArray() || log.array().isEmpty())
            return -1;
        int count = 0;
        for (const QJsonValue& entry : log.array())
            count += entry[QStringLiteral("target")].toString().endsWith(QStringLiteral("item=") + item);
        return count;
    };
    const int before = itemReads(QStringLiteral("1003"));
    ASSERT_GT(before, 0);
    const QDateTime until = QDateTime::currentDateTime().addSecs(45);
    for (int now = before; (now == before || now < 0) && QDateTime::currentDateTime() < until;
         now = itemReads(QStringLiteral("1003")))
        QThread::msleep(500);
    EXPECT_GT(itemReads(QStringLiteral("1003")), before) << "no automatic refresh";

    // The site goes away: the next read fails, the row goes back to pending with "?".
    ASSERT_TRUE(sim->stop());
    sim.reset();
    // The next automatic refresh comes up to 30 s after the last one ended; a
    // busy machine stretches both, so the wait leaves room for two.
    report = waitFor(program, 90, [](const QJsonObject& r) {
        return r[QStringLiteral("status1")].toString() == QLatin1String(" Updating Error... ");
    });
    ASSERT_EQ(report[QStringLiteral("status1")].toString(), QStringLiteral(" Updating Error... "));
    bool failedRow = false;
    for (const QJsonObject& row : rowsByItem(report))
        failedRow |= row[QStringLiteral("Item Title")].toString() == QLatin1String("?")
            && row[QStringLiteral("A")].toString() == QLatin1String("P");
    EXPECT_TRUE(failedRow);

    // It comes back on the same address: the pending row is read again.
    sim = std::make_unique<SimRun>(
        QStringList { QStringLiteral("--seed"), seedFile, QStringLiteral("--port"), QString::number(port) });
    ASSERT_TRUE(sim->started());
    report = waitFor(program, 30, [](const QJsonObject& r) { return readRows(r) == 5; });
    EXPECT_EQ(readRows(report), 5);
    EXPECT_EQ(report[QStringLiteral("status1")].toString(), QStringLiteral(" Ready "));

    ASSERT_TRUE(program.terminate());
    SettingsStore store(env.storePath());
    EXPECT_EQ(
        store.readText(Keys::item(QStringLiteral("1004")), QStringLiteral("Title")), QStringLiteral("Pocket-Watch"));
}
