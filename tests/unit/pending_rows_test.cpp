#include "clock/PeriodicResync.h"
#include "retrieval/RetrySchedule.h"
#include "support/FakeClock.h"
#include "watchlist/PendingRows.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/WatchListModel.h"

#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QLocale kLocale { QLocale::C };
const QDateTime kEnd(QDate(2007, 1, 15), QTime(12, 0, 0));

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
    EXPECT_EQ(nextDueRow(model, retries), 3);

    // Row 3 fails: while it waits out its pause, row 2 gets its turn.
    retries.failed(QStringLiteral("3"));
    EXPECT_EQ(nextDueRow(model, retries), 2);
    retries.failed(QStringLiteral("2"));
    EXPECT_EQ(nextDueRow(model, retries), 0) << "nothing is due";
    clock.advanceMs(2'000);
    EXPECT_EQ(nextDueRow(model, retries), 3);

    WatchListModel empty;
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
        expectedMarks += QLatin1String(c.state) != QLatin1String(c.after);
    }
    EXPECT_EQ(markFinalReadsPending(model, reads, kEnd, kLocale), expectedMarks);
    for (int i = 1; i <= model.rowCount(); ++i)
        EXPECT_EQ(model.cell(i, Column::UpdateState), QLatin1String(cases[i - 1].after)) << cases[i - 1].what;
    EXPECT_EQ(markFinalReadsPending(model, reads, kEnd, kLocale), 0) << "a row is marked once";
}

TEST(PeriodicResync, EverySixHundredthTickAndTheCountStartsAgain)
{
    int count = 0;
    PeriodicResync resync(count);
    QList<int> due;
    for (int tick = 1; tick <= 1300; ++tick) {
        if (resync.countTick())
            due << tick;
    }
    EXPECT_EQ(due, QList<int>({ 600, 1200 }));
    EXPECT_EQ(count, 100);

    count = 750; // a count past the mark (never reached by counting) still resynchronises
    EXPECT_TRUE(PeriodicResync(count).countTick());
    EXPECT_EQ(count, 0);
}
