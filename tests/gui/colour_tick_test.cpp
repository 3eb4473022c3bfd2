// The colouring tick rests through turns in which no colour can change, and
// counts them: the rows' colours, a highlight's end and the site clock's
// measurement come on the same turns as with a tick every 1233 ms.
#include "common/ProgramState.h"
#include "shell/ColourTick.h"
#include "watchlist/WatchListModel.h"
#include "watchlist/WatchRow.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

class ColourTickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows ending a day from now: no colour changes for a long while.
        const QDateTime end = QDateTime::currentDateTime().addDays(1);
        QList<WatchRow> rows;
        for (const char* item : { "100", "200" }) {
            WatchRow row = WatchRow::added(QString::fromLatin1(item), QStringLiteral("Lamp"));
            row[Column::EndTime] = DateText::toCellText(end);
            row.setEndOrder(DateText::wallClockMs(end));
            rows.append(row);
        }
        model.setRows(rows);
        state.userName = QStringLiteral("anna77");
    }

    // The timer's timeout as it comes while the timer runs.
    void timeout() { QMetaObject::invokeMethod(&tick.timer(), "timeout"); }
    int turnsOfTheNextTimeout() { return tick.timer().interval() / ColourTick::kTickMs; }

    WatchListModel model;
    ProgramState state;
    ColourTick tick { model, state };
};

} // namespace

TEST_F(ColourTickTest, ATurnWithNothingToChangeLetsTurnsPassAndTheyAreCounted)
{
    ASSERT_TRUE(tick.timer().isActive());
    EXPECT_EQ(tick.timer().interval(), ColourTick::kTickMs);
    timeout(); // the first pass over the new rows
    EXPECT_EQ(state.resyncTickCount, 1);
    EXPECT_EQ(turnsOfTheNextTimeout(), ColourTick::kMaxRestTicks);
    timeout();
    EXPECT_EQ(state.resyncTickCount, 1 + ColourTick::kMaxRestTicks);
    EXPECT_TRUE(tick.timer().isActive());
}

TEST_F(ColourTickTest, AChangeOfTheListOrTheUsersNameBringsTheNextTurnBack)
{
    timeout();
    ASSERT_EQ(turnsOfTheNextTimeout(), ColourTick::kMaxRestTicks);
    model.setCell(1, Column::HighBidder, QStringLiteral("anna77"));
    EXPECT_LE(tick.timer().interval(), ColourTick::kTickMs);
    timeout(); // the turn that colours the row
    EXPECT_EQ(model.row(1).colour(), RowColours::kCyan);
    EXPECT_EQ(state.resyncTickCount, 2);
    ASSERT_EQ(turnsOfTheNextTimeout(), ColourTick::kMaxRestTicks);

    // A highlight lasts until the next turn.
    model.highlightRow(2, RowColours::kBlue);
    EXPECT_LE(tick.timer().interval(), ColourTick::kTickMs);
    timeout();
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), colourFromNumber(RowColours::kWhite));
    ASSERT_EQ(turnsOfTheNextTimeout(), ColourTick::kMaxRestTicks);

    state.userName = QStringLiteral("ben");
    tick.wake();
    EXPECT_LE(tick.timer().interval(), ColourTick::kTickMs);
    timeout();
    EXPECT_EQ(model.row(1).colour(), RowColours::kWhite);
}

TEST_F(ColourTickTest, TheTurnThatIsDueToMeasureTheClockComesOnItsOwn)
{
    QSignalSpy due(&tick, &ColourTick::measurementDue);
    state.resyncTickCount = 595;
    timeout(); // 596
    EXPECT_EQ(turnsOfTheNextTimeout(), 4);
    timeout(); // 597 to 600
    EXPECT_EQ(due.count(), 1);
    EXPECT_EQ(state.resyncTickCount, 0);

    // An empty list only counts towards the measurement.
    model.setRows({});
    state.resyncTickCount = 590;
    timeout();
    EXPECT_EQ(state.resyncTickCount, 591);
    EXPECT_EQ(turnsOfTheNextTimeout(), ColourTick::kMaxRestTicks);
    timeout();
    EXPECT_EQ(state.resyncTickCount, 599);
    EXPECT_EQ(turnsOfTheNextTimeout(), 1);
    timeout();
    EXPECT_EQ(due.count(), 2);
}

TEST_F(ColourTickTest, ATurnByHandIsOneTurnAndLeavesAStoppedTimerStopped)
{
    timeout();
    ASSERT_EQ(turnsOfTheNextTimeout(), ColourTick::kMaxRestTicks);
    tick.timer().stop();
    const int before = state.resyncTickCount;
    timeout();
    timeout();
    EXPECT_EQ(state.resyncTickCount, before + 2);
    EXPECT_FALSE(tick.timer().isActive());
}
