// The armed and won rows kept at hand follow the list through every change:
// rows added, removed, changed and sorted, and a new list.
#include "bidding/ArmedRows.h"
#include "watchlist/WatchListModel.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// A watch row for an item whose MyMaxBid cell holds mybid; the price feeds the sorting cases.
WatchRow row(const char* item, const char* mybid, const char* price = "$1.00")
{
    WatchRow r = WatchRow::added(QString::fromLatin1(item), QStringLiteral("Title"), QString::fromLatin1(price));
    r[Column::MyMaxBid] = QString::fromLatin1(mybid);
    return r;
}

QList<int> list(std::initializer_list<int> rows)
{
    return QList<int>(rows);
}

} // namespace

TEST(ArmedRows, FollowsInsertsRemovalsModeChangesAndSorting)
{
    WatchListModel model;
    model.setRows({ row("1", "S: 5", "$3"), row("2", "W: 0", "$1"), row("3", "S: 7", "$2") });
    const ArmedRows rows(model);
    // Rows count from 1: items 1 and 3 hold "S: " entries, item 2 a "W: " one.
    EXPECT_EQ(rows.armed(), list({ 1, 3 }));

    model.appendRow(row("4", "S: 9", "$0.50"));
    EXPECT_EQ(rows.armed(), list({ 1, 3, 4 }));

    // A lower-case "s" does not arm; "B: " leaves; "S: " joins.
    model.setCell(2, Column::MyMaxBid, QStringLiteral("s: 1"));
    model.setMaxBid(3, MaxBid(BidMode::Bid, QStringLiteral("7")));
    EXPECT_EQ(rows.armed(), list({ 1, 4 }));
    model.setCell(2, Column::MyMaxBid, QStringLiteral("S: 1"));
    EXPECT_EQ(rows.armed(), list({ 1, 2, 4 }));

    model.removeRowAt(1);
    // Items 2, 3, 4 now at 1, 2, 3.
    EXPECT_EQ(rows.armed(), list({ 1, 3 }));

    // Prices $1, $2, $0.50 ascending: items 4, 2, 3.
    model.sortBy(columnIndex(Column::Price), Qt::AscendingOrder);
    ASSERT_EQ(model.cell(1, Column::Item), QStringLiteral("4"));
    // After the sort, item 4 is at row 1 and item 2 at row 2, both armed; item 3, now at row 3,
    // holds a "B: " entry.
    EXPECT_EQ(rows.armed(), list({ 1, 2 }));

    // Kept sorted, an added row takes its place among them.
    model.setKeepSorted(true);
    model.appendRow(row("5", "S: 2", "$0.10"));
    ASSERT_EQ(model.cell(1, Column::Item), QStringLiteral("5"));
    // Item 5 at $0.10 goes to row 1, pushing items 4 and 2 to rows 2 and 3.
    EXPECT_EQ(rows.armed(), list({ 1, 2, 3 }));
    EXPECT_EQ(rows.armedAfter(0), 1);
    EXPECT_EQ(rows.armedAfter(1), 2);
    // No armed row after row 3 gives 0; the search does not wrap to row 1.
    EXPECT_EQ(rows.armedAfter(3), 0);

    model.setRows({ row("6", "W: 0"), row("7", "S: 1") });
    // A new list replaces the old indices completely: only item 7, at row 2, is armed.
    EXPECT_EQ(rows.armed(), list({ 2 }));
    model.clear();
    EXPECT_TRUE(rows.armed().isEmpty());
}

TEST(ArmedRows, FollowsWonRows)
{
    WatchListModel model;
    model.setRows({ row("1", "S: 5"), row("2", "W: 0"), row("3", "E: 7") });
    const ArmedRows rows(model);
    EXPECT_FALSE(rows.anyWon());
    // Won rows follow the colour, not the bid mode: row 3 holds an "E: " entry.
    model.setColour(3, RowColours::kGreen);
    EXPECT_EQ(rows.won(), list({ 3 }));
    // A colour written straight into the cell as text is followed like setColour.
    model.setCell(2, Column::Colour, QStringLiteral("65280"));
    EXPECT_EQ(rows.won(), list({ 2, 3 }));
    // Removing row 2 moves item 3 up to row 2.
    model.removeRowAt(2);
    EXPECT_EQ(rows.won(), list({ 2 }));
    model.setColour(2, RowColours::kRed);
    EXPECT_FALSE(rows.anyWon());
}

TEST(ArmedRows, MatchesAFullScanThroughManyChanges)
{
    WatchListModel model;
    const ArmedRows rows(model);
    const char* modes[] = { "S: 1", "W: 0", "B: 2", "S: 3", "E: 4", "s: 5" };
    // The reference count is a plain scan, and it is case-sensitive, so "s: 5" never arms.
    auto scan = [&] {
        QList<int> armed;
        for (int r = 1; r <= model.rowCount(); ++r) {
            if (model.cell(r, Column::MyMaxBid).startsWith(QLatin1Char('S')))
                armed.append(r);
        }
        return armed;
    };
    // Each step appends a row and then, by the step number's remainders, may remove a row, change
    // a bid mode or sort. The +1 turns a remainder into a row number from 1, and rowCount is never
    // zero there because the append comes first.
    for (int i = 0; i < 60; ++i) {
        const QByteArray item = QByteArray::number(i);
        const QByteArray price = "$" + QByteArray::number((i * 37) % 23);
        model.appendRow(row(item.constData(), modes[i % 6], price.constData()));
        if (i % 7 == 3)
            model.removeRowAt((i * 5) % model.rowCount() + 1);
        if (i % 5 == 1)
            model.setCell((i * 3) % model.rowCount() + 1, Column::MyMaxBid, QString::fromLatin1(modes[(i + 3) % 6]));
        if (i % 11 == 10)
            model.sortBy(columnIndex(Column::Price), i % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        // ASSERT stops at the first mismatch and names the step.
        ASSERT_EQ(rows.armed(), scan()) << "after step " << i;
    }
    // Shows that the run ended with armed rows, so the checks compared more than empty lists.
    EXPECT_FALSE(scan().isEmpty());
}
