/*
 * Tests how the watch list's pending ("P") rows are found and marked, with row numbers counted
 * from 1 and 0 meaning none. nextDueRow picks the last pending row whose retry pause is over, on a
 * fake clock. markFinalReadsPending turns ended rows not read since their end into pending and
 * returns how many it changed. PendingRowIndex follows the model's changes, and a long random run
 * compares it with full scans of the same list. PeriodicResync's tick counter is checked at the
 * end.
 */
#include "clock/PeriodicResync.h"
#include "retrieval/RetrySchedule.h"
#include "support/FakeClock.h"
#include "watchlist/PendingRows.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/WatchListModel.h"

#include <gtest/gtest.h>
#include <random>

using namespace quillet;
using namespace quillet::test;

namespace {

const QLocale kLocale { QLocale::C };
const QDateTime kEnd(QDate(2007, 1, 15), QTime(12, 0, 0));

// Every row starts from WatchRow::added, and only its state and end time are set, so those two
// cells alone decide whether it is pending.
void addRow(WatchListModel& model, const QString& item, const char* state, const QString& endtime = QStringLiteral("?"))
{
    WatchRow row = WatchRow::added(item);
    row[Column::UpdateState] = QString::fromLatin1(state);
    row[Column::EndTime] = endtime;
    model.appendRow(row);
}

} // namespace

TEST(PendingRows, TheTickReadsTheLastPendingRowThatIsDue)
{
    FakeClock clock;
    RetrySchedule retries(clock);
    WatchListModel model;
    addRow(model, QStringLiteral("1"), "R");
    addRow(model, QStringLiteral("2"), "P");
    addRow(model, QStringLiteral("3"), "P");
    addRow(model, QStringLiteral("4"), "R");
    // Rows 2 and 3 are pending, and the last of them, 3, is chosen over the earlier one.
    EXPECT_EQ(nextDueRow(model, retries), 3);

    // Row 3 fails: while it waits out its pause, row 2 gets its turn.
    retries.failed(QStringLiteral("3"));
    EXPECT_EQ(nextDueRow(model, retries), 2);
    retries.failed(QStringLiteral("2"));
    EXPECT_EQ(nextDueRow(model, retries), 0) << "nothing is due";
    // After 2,000 fake milliseconds row 3's pause is over, and as the last pending row that is due
    // it comes first again.
    clock.advanceMs(2'000);
    EXPECT_EQ(nextDueRow(model, retries), 3);

    WatchListModel empty;
    // A list with no rows gives 0, the same answer as a list where nothing is due.
    EXPECT_EQ(nextDueRow(empty, retries), 0);
}

TEST(PendingRows, EndedRowsWithoutAReadSinceTheirEndBecomePending)
{
    const QString ended = DateText::toCellText(kEnd.addSecs(-10), kLocale);
    const QString running = DateText::toCellText(kEnd.addSecs(600), kLocale);
    struct Case {
        const char* what;
        const char* state;
        QString endtime;
        std::optional<QDateTime> lastRead;
        const char* after;
    };
    // Only an "R" row whose end date lies before the site time (kEnd), and that has no read or a
    // read before its end, turns to "P". The read at -5 s comes after an end at -10 s, so that row
    // stays. "?" has no date to compare, and "U" and "P" rows are left as they are.
    const Case cases[] = {
        { "ended, read before its end", "R", ended, kEnd.addSecs(-30), "P" },
        { "ended, never read in this run", "R", ended, std::nullopt, "P" },
        { "ended, read after its end", "R", ended, kEnd.addSecs(-5), "R" },
        { "still running", "R", running, kEnd.addSecs(-30), "R" },
        { "no end date yet", "R", QStringLiteral("?"), std::nullopt, "R" },
        { "being read", "U", ended, std::nullopt, "U" },
        { "already pending", "P", ended, std::nullopt, "P" },
    };
    WatchListModel model;
    ReadTimes reads;
    int expectedMarks = 0;
    for (const Case& c : cases) {
        const QString item = QString::number(model.rowCount() + 1);
        addRow(model, item, c.state, c.endtime);
        if (c.lastRead)
            reads.record(item, *c.lastRead);
        // Each case whose state should change adds one, because the comparison converts to 0 or 1.
        expectedMarks += QLatin1String(c.state) != QLatin1String(c.after);
    }
    EXPECT_EQ(markFinalReadsPending(model, reads, kEnd, kLocale), expectedMarks);
    for (int i = 1; i <= model.rowCount(); ++i)
        EXPECT_EQ(model.cell(i, Column::UpdateState), QLatin1String(cases[i - 1].after)) << cases[i - 1].what;
    // The second call finds nothing, because the rows it marked are "P" now and are not "R" any
    // more.
    EXPECT_EQ(markFinalReadsPending(model, reads, kEnd, kLocale), 0) << "a row is marked once";
}

// The index kept from the list's changes gives what a scan of every row gives,
// through a random run of adds (at the end and in sorted places), removals,
// cell changes, failed reads, sorts and new lists.
TEST(PendingRows, TheIndexAgreesWithAFullScanThroughARandomRun)
{
    // The fixed seed makes the 3,000 steps repeatable, so a failing step number can be reproduced.
    std::mt19937 random(20261217);
    const auto pick = [&random](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    // "R" is listed twice so that it is drawn twice as often. The empty string gives rows with no
    // state at all.
    const char* const states[] = { "P", "U", "R", "R", "" };
    const auto someEnd = [&] {
        // About one end in six is unknown ("?"). The rest fall within 200 s either side of kEnd,
        // the same window that siteNow and the reads are drawn from, so rows land on both sides of
        // every comparison.
        return pick(6) == 0 ? QStringLiteral("?") : DateText::toCellText(kEnd.addSecs(pick(400) - 200), kLocale);
    };

    FakeClock clock;
    RetrySchedule retries(clock);
    ReadTimes reads;
    WatchListModel model;
    PendingRowIndex index(model, kLocale);
    int nextItem = 1;
    const auto newRow = [&] {
        WatchRow row = WatchRow::added(QString::number(nextItem++));
        row[Column::UpdateState] = QString::fromLatin1(states[pick(5)]);
        row[Column::EndTime] = someEnd();
        return row;
    };
    int marked = 0;
    for (int step = 0; step < 3000; ++step) {
        const int rows = model.rowCount();
        // Below five rows only cases 0 and 1, both appends, can be drawn. Every other case picks a
        // row with pick(rows), which needs at least one row.
        switch (pick(rows < 5 ? 2 : 10)) {
        case 0:
        case 1:
            model.appendRow(newRow());
            break;
        case 2:
            model.removeRowAt(1 + pick(rows));
            break;
        case 3:
        case 4:
            model.setCell(1 + pick(rows), Column::UpdateState, QString::fromLatin1(states[pick(5)]));
            break;
        case 5:
            model.setCells(1 + pick(rows),
                { { Column::EndTime, someEnd() }, { Column::UpdateState, QString::fromLatin1(states[pick(5)]) } });
            break;
        case 6:
            model.markReadFailed(1 + pick(rows));
            break;
        case 7:
            if (pick(8) == 0) {
                QList<WatchRow> fresh;
                // pick(40) can give 0, so a new list may be empty. The size check above then keeps
                // the next steps to appends.
                for (int i = pick(40); i > 0; --i)
                    fresh.append(newRow());
                model.setRows(fresh);
            } else {
                model.sortByHeader(pick(2) == 0 ? columnIndex(Column::EndTime) : columnIndex(Column::Item),
                    pick(2) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
            }
            break;
        case 8:
            model.setKeepSorted(pick(2) == 0);
            break;
        case 9: {
            const QString item = model.row(1 + pick(rows)).item();
            if (pick(2) == 0)
                retries.failed(item);
            else
                reads.record(item, kEnd.addSecs(pick(400) - 200));
            // Moving the clock lets retry pauses run out at random points, which changes which
            // rows nextDueRow counts as due.
            clock.advanceMs(pick(1500));
            break;
        }
        }

        // The scan lists pending rows in ascending order, and the index must give the same rows in
        // the same order.
        QList<int> scanned;
        for (int i = 1; i <= model.rowCount(); ++i) {
            if (model.cell(i, Column::UpdateState) == QLatin1String("P"))
                scanned.append(i);
        }
        ASSERT_EQ(index.pending(), scanned) << "step " << step;
        ASSERT_EQ(index.nextDueRow(retries), nextDueRow(model, retries)) << "step " << step;

        // Marking changes rows, so the scan runs on a copy. Equal rows afterwards show that both
        // marked exactly the same rows, and the model keeps those marks for the later steps.
        if (step % 7 == 0) {
            // The scan marks a copy of the list; the index marks the list itself.
            WatchListModel copy;
            copy.setRows(model.rows());
            const QDateTime siteNow = kEnd.addSecs(pick(400) - 200);
            const int byScan = markFinalReadsPending(copy, reads, siteNow, kLocale);
            ASSERT_EQ(index.markFinalReadsPending(reads, siteNow), byScan) << "step " << step;
            ASSERT_EQ(model.rows(), copy.rows()) << "step " << step;
            marked += byScan;
        }
    }
    // Without enough marks the comparison above would have checked little more than zeros.
    EXPECT_GT(marked, 20) << "the run marks ended rows now and then";
    EXPECT_GT(model.rowCount(), 10);
}

TEST(PeriodicResync, EverySixHundredthTickAndTheCountStartsAgain)
{
    int count = 0;
    // The counter is held by reference, so the test sees each tick add to it and each due tick
    // reset it.
    PeriodicResync resync(count);
    QList<int> due;
    for (int tick = 1; tick <= 1300; ++tick) {
        if (resync.countTick())
            due << tick;
    }
    EXPECT_EQ(due, QList<int>({ 600, 1200 }));
    // 1,300 ticks less the reset at 1,200 leaves 100.
    EXPECT_EQ(count, 100);

    count = 750; // a count past the mark (never reached by counting) still resynchronises
    EXPECT_TRUE(PeriodicResync(count).countTick());
    EXPECT_EQ(count, 0);
}
