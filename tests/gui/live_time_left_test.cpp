// The Ends column between reads, on a fake clock: each tick counts the shown
// time left down in the site's form, "Ending..." once the end has passed and
// "Ended" only after a read says so. The cells keep what was read, so the
// sort order does not move, and the view hears only of the Ends cells whose
// text changed.
#include "common/DateText.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "support/FakeClock.h"
#include "support/NamedChild.h"
#include "watchlist/WatchListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

class LiveTimeLeftTest : public ::testing::Test {
protected:
    // A row as a read leaves it: the page's time left and its end.
    void addRow(const char* item, const char* ends, std::optional<qint64> endsInSeconds)
    {
        WatchRow row = WatchRow::added(QString::fromLatin1(item), QStringLiteral("Lot ") + QLatin1String(item));
        row[Column::Ends] = QString::fromLatin1(ends);
        if (endsInSeconds) {
            const QDateTime end = clock.localNow().addSecs(*endsInSeconds);
            row[Column::EndTime] = DateText::toCellText(end);
            row[Column::DateOrder] = DateText::toDateOrder(end);
        }
        model.appendRow(row);
    }

    // One two-second tick of the main window, on the site's clock.
    void tick()
    {
        clock.advanceMs(2000);
        model.showTimeLeft(DateText::wallClockMs(clock.localNow()));
    }

    // The Ends column as the list shows it, in the list's order.
    QStringList shown() const
    {
        QAbstractItemModel* viewed = named<WatchListView>(window, "lstWatching")->model();
        QStringList texts;
        for (int r = 0; r < viewed->rowCount(); ++r)
            texts << viewed->index(r, columnIndex(Column::Ends)).data().toString();
        return texts;
    }

    QStringList cells(Column c) const
    {
        QStringList texts;
        for (int r = 1; r <= model.rowCount(); ++r)
            texts << model.cell(r, c);
        return texts;
    }

    FakeClock clock;
    WatchListModel model;
    MainWindow window { model };
};

TEST_F(LiveTimeLeftTest, EndsCountsDownTickByTickUntilAReadSaysEnded)
{
    addRow("1001", "5 secs", 5);
    addRow("1002", "3 mins 12 secs", 192);
    addRow("1003", "2 days 0 hours", 2 * 86400 + 30);
    addRow("1004", "?", std::nullopt); // never read
    addRow("1005", "?", 300); // its last read failed
    addRow("1006", "Ended", -60);
    addRow("1007", "59 mins 59 secs", 3600); // the read came a moment late
    window.show();
    // Sorted by "Ends": by end date, soonest first.
    model.headerClicked(columnIndex(Column::Ends) + 1);
    const QStringList order = cells(Column::Item);
    const QStringList readEnds = cells(Column::Ends);
    ASSERT_EQ(order, (QStringList { "1004", "1006", "1001", "1002", "1005", "1007", "1003" }));

    QSignalSpy told(&model, &QAbstractItemModel::dataChanged);
    const struct {
        QStringList shown;
        int told; // Ends cells whose text changed
    } ticks[] = {
        { { "?", "Ended", "3 secs", "3 mins 10 secs", "?", "59 mins 58 secs", "2 days 0 hours" }, 3 },
        { { "?", "Ended", "1 sec", "3 mins 8 secs", "?", "59 mins 56 secs", "2 days 0 hours" }, 3 },
        { { "?", "Ended", "Ending...", "3 mins 6 secs", "?", "59 mins 54 secs", "2 days 0 hours" }, 3 },
        { { "?", "Ended", "Ending...", "3 mins 4 secs", "?", "59 mins 52 secs", "2 days 0 hours" }, 2 },
    };
    for (const auto& t : ticks) {
        told.clear();
        tick();
        EXPECT_EQ(shown(), t.shown);
        ASSERT_EQ(told.size(), t.told);
        for (const QList<QVariant>& change : told) {
            const auto from = change.at(0).toModelIndex();
            const auto to = change.at(1).toModelIndex();
            EXPECT_EQ(from, to) << "one cell at a time";
            EXPECT_EQ(from.column(), columnIndex(Column::Ends));
        }
    }
    // What was read stays, and so does the order sorted by it.
    EXPECT_EQ(cells(Column::Item), order);
    EXPECT_EQ(cells(Column::Ends), readEnds);
    model.headerClicked(columnIndex(Column::Ends) + 1);
    model.headerClicked(columnIndex(Column::Ends) + 1);
    EXPECT_EQ(cells(Column::Item), order);

    // A read of the ended auction says so; a read of another one whose end
    // moved shows the page's text until the next tick counts from the new end.
    const QDateTime moved = clock.localNow().addSecs(600);
    model.setCells(3, { { Column::Ends, QStringLiteral("Ended") } });
    model.setCells(4,
        { { Column::Ends, QStringLiteral("10 mins 0 secs") }, { Column::EndTime, DateText::toCellText(moved) },
            { Column::DateOrder, DateText::toDateOrder(moved) } });
    EXPECT_EQ(shown().mid(2, 2), (QStringList { "Ended", "10 mins 0 secs" }));
    tick();
    EXPECT_EQ(shown().mid(2, 2), (QStringList { "Ended", "9 mins 58 secs" }));
}

// A site clock an hour slow: a row counted by its item page counts down by
// that page, not by the wrong clock (where it would stand still at an hour
// more); rows not counted so still count on the site's clock.
TEST_F(LiveTimeLeftTest, ARowCountedByItsItemPageCountsDownByThePage)
{
    addRow("2001", "4 mins 34 secs", 3600 + 274);
    addRow("2002", "10 mins 0 secs", 600);
    window.show();
    QHash<QString, qint64> byPage { { QStringLiteral("2001"), 274'000 } };
    clock.advanceMs(2000);
    byPage[QStringLiteral("2001")] -= 2000;
    model.showTimeLeft(DateText::wallClockMs(clock.localNow()), QLocale(), byPage);
    EXPECT_EQ(shown(), (QStringList { "4 mins 32 secs", "9 mins 58 secs" }));
    clock.advanceMs(2000);
    byPage[QStringLiteral("2001")] -= 2000;
    model.showTimeLeft(DateText::wallClockMs(clock.localNow()), QLocale(), byPage);
    EXPECT_EQ(shown(), (QStringList { "4 mins 30 secs", "9 mins 56 secs" }));
    // Counted by the site's clock again (the clock was measured right).
    model.showTimeLeft(DateText::wallClockMs(clock.localNow()));
    EXPECT_EQ(shown(), (QStringList { "1 hour 4 mins", "9 mins 56 secs" }));
}

} // namespace
