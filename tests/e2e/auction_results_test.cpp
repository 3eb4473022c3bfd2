// The result of each auction the program sniped, read from the site after the
// end: a win, a loss on price to a proxy bidder, and a confirmation the site
// answered but never recorded. Told on the row, by the tray and in the journal,
// and exported from the journal as CSV that a standard reader takes back.
#include "bidding/BidHistory.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Three auctions end 50 s after the site starts; on 5702 a rival with a 61.00 maximum bids 2 s
// before the end.
QByteArray seed()
{
    return QByteArrayLiteral(R"({
  "offset_seconds": 10805,
  "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
  "auctions": [
    { "item": 5701, "title": "Copper Kettle", "start_price": "10.00", "ends_in_seconds": 50 },
    { "item": 5702, "title": "Copper Pan", "start_price": "10.00", "ends_in_seconds": 50,
      "bidders": [ { "user": "rival_ruth", "max": "61.00", "seconds_before_end": 2 } ] },
    { "item": 5703, "title": "Copper Jug", "start_price": "10.00", "ends_in_seconds": 50 }
  ]
})");
}

// Returns the item's result lines from the journal, or an empty list when the file cannot be
// opened. The item is matched with a space on each side, so item 5701 does not match 57010.
QStringList resultLines(const QString& journal, const QString& item)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral(" item=") + item + QLatin1Char(' '))
            && line.contains(QLatin1String(" followup=result")))
            found << line;
    }
    return found;
}

} // namespace

TEST(AuctionResults, WonLostOnPriceAndNotRecordedAreToldAfterTheEnd)
{
    // Skipped when no X display is available.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
    PrivateDisplay display(true);
    ASSERT_TRUE(display.ready());
    TempEnvironment env;
    SimRun sim({ QStringLiteral("--seed"), writeFile(env.root() + QStringLiteral("/seed.json"), seed()) });
    ASSERT_TRUE(sim.started());
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim.base());
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna"));
        // Sets a lead time of 10 s, which the "before the end" figure checked below relies on.
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
        // All three items are armed with the same 45.00 maximum, so each note and line below
        // quotes US $45.00.
        for (const char* item : { "5701", "5702", "5703" })
            store.writeText(Keys::item(QString::fromLatin1(item)), QStringLiteral("Mybid"), QStringLiteral("S: 45.00"));
    }
    // The site answers the confirmation for 5703 as taken, and forgets the bid.
    sim.post(QStringLiteral("faults"),
        QJsonDocument(QJsonObject { { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll") },
            { QStringLiteral("method"), QStringLiteral("POST") },
            { QStringLiteral("body"), QStringLiteral("item=5703") },
            { QStringLiteral("mode"), QStringLiteral("unrecorded") } }));

    // The program under test runs as its own process and is observed through its state reports.
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const QString journal = env.dataHome() + QStringLiteral("/Oltrane/bids.log");
    QString trayTold;
    // Reads the Note cell of the item's row from a state report.
    const auto note = [](const QJsonObject& r, const char* item) {
        return rowOf(r, QString::fromLatin1(item))[QStringLiteral("Note")].toString();
    };
    const auto allTold = [&](const QJsonObject& r) {
        // The tray shows one message at a time, so every message seen in any polled report is
        // added to trayTold, and none is missed.
        trayTold += r[QStringLiteral("trayIcon")][QStringLiteral("message")].toString() + QLatin1Char('\n');
        return note(r, "5701").startsWith(QLatin1String("Won")) && note(r, "5702").startsWith(QLatin1String("Lost"))
            && note(r, "5703").startsWith(QLatin1String("Lost"));
    };
    // Waits up to 150 s for all three auctions to be told on their rows.
    const QJsonObject report = waitFor(program, 150, allTold);
    // waitFor can return on timeout, so the condition is checked again, and on failure the whole
    // report is printed.
    ASSERT_TRUE(allTold(report)) << qPrintable(QString::fromUtf8(QJsonDocument(report).toJson()));

    // The win: the price, the maximum and how long before the end the bid arrived (lead time 10 s).
    static const QRegularExpression won(QStringLiteral(
        R"(^Won for US \$10\.00 \(your maximum US \$45\.00 reached the site (\d+\.\d) s before the end\)$)"));
    const QRegularExpressionMatch wonMatch = won.match(note(report, "5701"));
    ASSERT_TRUE(wonMatch.hasMatch()) << qPrintable(note(report, "5701"));
    const double before = wonMatch.captured(1).toDouble();
    // The bid should arrive roughly 10 s before the end; the range from 2 to 15 s allows for
    // timing drift.
    EXPECT_GT(before, 2.0);
    EXPECT_LT(before, 15.0);
    // The rival's 61.00 maximum beats 45.00, so the price settles one step above ours, at 46.00.
    EXPECT_EQ(note(report, "5702"), QStringLiteral("Lost: sold for US $46.00, above your maximum of US $45.00"));
    EXPECT_EQ(note(report, "5703"),
        QStringLiteral("Lost: your bid of US $45.00 is not in the site's bid history — it did not reach the site"));
    EXPECT_TRUE(trayTold.contains(QLatin1String("Snipe of 45.00 on item 5701: Won for US $10.00")))
        << qPrintable(trayTold);

    // One result line per run, in the journal that survives restarts.
    const struct {
        const char* item;
        const char* fields;
    } lines[] = {
        { "5701", " result=won final=\"US $10.00\" winner=anna77 in_history=yes " },
        { "5702", " result=lost-price final=\"US $46.00\" winner=rival_ruth in_history=yes " },
        { "5703", " result=lost-not-recorded final=\"US $10.00\" " },
    };
    // Each item must have exactly one result line, and that line must contain the expected fields,
    // spaces included.
    for (const auto& l : lines) {
        const QStringList found = resultLines(journal, QString::fromLatin1(l.item));
        ASSERT_EQ(found.size(), 1) << l.item;
        EXPECT_TRUE(found[0].contains(QLatin1String(l.fields))) << qPrintable(found[0]);
    }
    EXPECT_TRUE(resultLines(journal, QStringLiteral("5701"))[0].contains(QLatin1String(" placed_before_end_ms=")));
    EXPECT_TRUE(resultLines(journal, QStringLiteral("5703"))[0].contains(QLatin1String(" in_history=no")));
    // The program is stopped before the journal is read for the export.
    EXPECT_TRUE(program.terminate());

    // The export reads back with Python's csv module, field for field.
    const QList<BidHistoryEntry> entries = JournalHistory::read(journal);
    const QByteArray csv = JournalHistory::toCsv(entries);
    const QString csvPath = writeFile(env.root() + QStringLiteral("/history.csv"), csv);
    QProcess python;
    // strict=True makes malformed quoting raise an exception, so a faulty CSV fails the test
    // through a non-zero exit code.
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import csv, json, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                           "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
            csvPath });
    ASSERT_TRUE(python.waitForFinished(60'000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // The CSV holds one header row plus one row per journal entry; column 9 of the header is
    // checked by name.
    ASSERT_EQ(rows.size(), entries.size() + 1);
    EXPECT_EQ(rows[0].toArray()[9].toString(), QStringLiteral("Placed Before The End (s)"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonArray row = rows[i + 1].toArray();
        // Each row has 12 fields, and the item, outcome words and answer columns must match the
        // entry field for field.
        ASSERT_EQ(row.size(), 12);
        EXPECT_EQ(row[1].toString(), entries[i].item);
        EXPECT_EQ(row[5].toString(), entries[i].outcomeWords());
        EXPECT_EQ(row[11].toString(), entries[i].answer);
    }
}
