/*
 * Tests the watch list model: sorting, row colours, change signals, finders, drag and drop, notes
 * and time left. The model's own calls such as cell, setCell, setCells, highlightRow and
 * findRowOfItem take 1-based row numbers, and headerClicked takes 1-based header positions, while
 * Qt's index(), sortBy and sortByHeader stay 0-based. Both end headers sort by the DateOrder
 * column, and sortHeaderColumn reports which of them is shown. Selections, persistent indexes,
 * notes, finders and the highlighted row must follow their row through a sort. dataChanged must
 * name only the rows or cells whose shown value changed.
 */
#include "watchlist/WatchListModel.h"

#include <QItemSelectionModel>
#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace quillet;

namespace {

// Bids defaults to "?" and DateOrder to the no-date marker. The colour is stored as decimal text
// in the Colour cell, which is the form colourOfCell reads back.
WatchRow makeRow(const QString& item, const QString& bids = QStringLiteral("?"),
    const QString& dateOrder = QString::fromLatin1(DateText::kNoDateOrder), quint32 colour = RowColours::kWhite)
{
    WatchRow row = WatchRow::added(item, QStringLiteral("?"), QStringLiteral("?"));
    row[Column::Bids] = bids;
    row[Column::DateOrder] = dateOrder;
    row[Column::Colour] = QString::number(colour);
    return row;
}

// Reads rows 1 to rowCount in their current order, so after a sort the list shows the new order.
QStringList column(const WatchListModel& model, Column c)
{
    QStringList texts;
    for (int i = 1; i <= model.rowCount(); ++i)
        texts.append(model.cell(i, c));
    return texts;
}

QStringList items(const WatchListModel& model)
{
    return column(model, Column::Item);
}

class WatchListModelTest : public ::testing::Test {
protected:
    void fill(std::initializer_list<WatchRow> rows)
    {
        for (const WatchRow& r : rows)
            model.appendRow(r);
    }
    WatchListModel model;
};

} // namespace

TEST_F(WatchListModelTest, EndColumnsSortByDateOrderAndEachClickFlipsTheDirection)
{
    // DateOrder texts compare as digit strings: "20061231235959" sorts before "20070115090000",
    // which sorts before "20070115183000".
    fill({ makeRow(QStringLiteral("a"), {}, QStringLiteral("20070115183000")),
        makeRow(QStringLiteral("b"), {}, QString::fromLatin1(DateText::kNoDateOrder)),
        makeRow(QStringLiteral("c"), {}, QStringLiteral("20061231235959")),
        makeRow(QStringLiteral("d"), {}, QStringLiteral("20070115090000")) });

    // Header position 6 is "Ends". Ascending puts the no-date marker before every real DateOrder
    // text.
    model.headerClicked(6); // "Ends": first click ascending
    EXPECT_EQ(model.sortColumn(), columnIndex(Column::DateOrder));
    EXPECT_EQ(model.sortOrder(), Qt::AscendingOrder);
    // The row without an end date sorts first.
    EXPECT_EQ(items(model), QStringList({ "b", "c", "d", "a" }));

    // Position 7 sorts by the same DateOrder key, and the single direction toggle turns it
    // descending, giving the exact reverse.
    model.headerClicked(7); // "End Time" on the same key, the other way
    EXPECT_EQ(model.sortColumn(), columnIndex(Column::DateOrder));
    EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(items(model), QStringList({ "a", "d", "c", "b" }));

    // The flip does not look at which column was sorted before.
    model.headerClicked(1);
    EXPECT_EQ(model.sortColumn(), 0);
    EXPECT_EQ(model.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(items(model), QStringList({ "a", "b", "c", "d" }));

    // Outside the header range nothing changes.
    model.headerClicked(13);
    model.headerClicked(0);
    EXPECT_EQ(model.sortOrder(), Qt::AscendingOrder);
}

TEST_F(WatchListModelTest, GroupsSortTogetherHoweverTheirNamesWereTyped)
{
    const char* groups[][2] = { { "g1", "lamp" }, { "g2", "GPU" }, { "g3", "" }, { "g4", "gpu " }, { "g5", "Art" } };
    // Each row gets its own group text: an empty one, one with capitals, and one with a trailing
    // space.
    for (const auto& [item, group] : groups) {
        WatchRow row = makeRow(QString::fromLatin1(item));
        row[Column::Group] = QString::fromLatin1(group);
        model.appendRow(row);
    }
    // headerData takes the 0-based section, so section 11 is the same header that headerClicked
    // calls position 12.
    EXPECT_EQ(model.headerData(11, Qt::Horizontal).toString(), QStringLiteral("Group"));
    model.headerClicked(12); // "Group"
    EXPECT_EQ(model.sortColumn(), columnIndex(Column::Group));
    // The empty group comes first, and "GPU" and "gpu " land next to each other between "Art" and
    // "lamp".
    EXPECT_EQ(items(model), QStringList({ "g3", "g5", "g2", "g4", "g1" }));
}

TEST_F(WatchListModelTest, BidsSortByNumberStablyAndTextColumnsCaseSensitively)
{
    fill({ makeRow(QStringLiteral("x1"), QStringLiteral("9")), makeRow(QStringLiteral("x2"), QStringLiteral("10")),
        makeRow(QStringLiteral("x3"), QStringLiteral("2")), makeRow(QStringLiteral("x4"), QStringLiteral("10")),
        makeRow(QStringLiteral("x5"), QStringLiteral("?")) });
    // Position 3 is "Bids". The counts compare as numbers, so "10" follows "9"; as text it would
    // come before "2". "?" sorts below every number.
    model.headerClicked(3); // "Bids"
    EXPECT_EQ(column(model, Column::Bids), QStringList({ "?", "2", "9", "10", "10" }));
    // x2 and x4 both hold 10 and keep their appended order.
    EXPECT_EQ(items(model), QStringList({ "x5", "x3", "x1", "x2", "x4" })); // equal counts keep their order
    model.headerClicked(3);
    // Descending still keeps x2 ahead of x4. The sort is stable rather than the reverse of the
    // ascending result.
    EXPECT_EQ(items(model), QStringList({ "x2", "x4", "x1", "x3", "x5" }));

    WatchListModel letters;
    for (const char* item : { "b", "B", "a", "A" })
        letters.appendRow(makeRow(QString::fromLatin1(item)));
    letters.sortBy(0, Qt::AscendingOrder);
    // Text compares case-sensitively by code point, so both capitals precede both lowercase
    // letters.
    EXPECT_EQ(items(letters), QStringList({ "A", "B", "a", "b" }));
}

TEST_F(WatchListModelTest, ActualBidSortsByAmountWhateverTheCurrencyText)
{
    const char* prices[] = { "$122.50", "$15", "US $1,234.56", "?", "US $9.99", "EUR 1.000,00", "" };
    int n = 0;
    for (const char* price : prices) {
        WatchRow row = makeRow(QString::number(++n));
        row[Column::Price] = QString::fromLatin1(price);
        model.appendRow(row);
    }
    // Position 4, "Actual Bid", sorts the Price column by the amount it reads, whatever currency
    // text surrounds it.
    model.headerClicked(4); // "Actual Bid"
    EXPECT_EQ(column(model, Column::Price),
        QStringList({ "", "?", "US $9.99", "$15", "$122.50", "EUR 1.000,00", "US $1,234.56" }));
    model.headerClicked(4);
    // The second click gives the exact reverse, with "?" now ahead of the empty text.
    EXPECT_EQ(column(model, Column::Price),
        QStringList({ "US $1,234.56", "EUR 1.000,00", "$122.50", "$15", "US $9.99", "?", "" }));
}

TEST_F(WatchListModelTest, TheSortedHeaderIsKnownAndEverySortIsAnnounced)
{
    fill({ makeRow(QStringLiteral("2")), makeRow(QStringLiteral("1")) });
    QSignalSpy announced(&model, &WatchListModel::sortChanged);
    // -1 means no header has been sorted yet.
    EXPECT_EQ(model.sortHeaderColumn(), -1);

    struct Case {
        int clicked; // 1-based header position
        int sortColumn;
        int headerColumn;
    };
    const Case cases[] = {
        { 6, columnIndex(Column::DateOrder), columnIndex(Column::Ends) },
        { 7, columnIndex(Column::DateOrder), columnIndex(Column::EndTime) },
        { 4, columnIndex(Column::Price), columnIndex(Column::Price) },
        { 1, columnIndex(Column::Item), columnIndex(Column::Item) },
    };
    int expectedSignals = 0;
    for (const Case& c : cases) {
        model.headerClicked(c.clicked);
        EXPECT_EQ(model.sortColumn(), c.sortColumn) << c.clicked;
        EXPECT_EQ(model.sortHeaderColumn(), c.headerColumn) << c.clicked;
        // Every successful click emits sortChanged exactly once, even when the sort key is
        // unchanged, as between clicks 6 and 7.
        EXPECT_EQ(announced.size(), ++expectedSignals) << c.clicked;
    }

    // sortByHeader takes a 0-based header column. Ends maps to the DateOrder key but keeps Ends as
    // the shown header.
    model.sortByHeader(columnIndex(Column::Ends), Qt::DescendingOrder);
    EXPECT_EQ(model.sortColumn(), columnIndex(Column::DateOrder));
    EXPECT_EQ(model.sortHeaderColumn(), columnIndex(Column::Ends));
    EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);
    model.sortBy(columnIndex(Column::DateOrder), Qt::AscendingOrder);
    // A plain sortBy on DateOrder reports End Time as the header, even though Ends was shown just
    // before.
    EXPECT_EQ(model.sortHeaderColumn(), columnIndex(Column::EndTime));
    model.sortByHeader(kColumnCount, Qt::AscendingOrder); // outside: nothing
    EXPECT_EQ(model.sortHeaderColumn(), columnIndex(Column::EndTime));
    // Only the two valid calls above emitted sortChanged; the call outside the range emitted
    // nothing.
    EXPECT_EQ(announced.size(), expectedSignals + 2);
}

TEST_F(WatchListModelTest, SelectionAndPersistentIndexesFollowTheirRowThroughASort)
{
    fill({ makeRow(QStringLiteral("3")), makeRow(QStringLiteral("1")), makeRow(QStringLiteral("2")) });
    QItemSelectionModel selection(&model);
    // Row 0 holds item "3", and the persistent index sits on item "2" at row 2.
    selection.select(model.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QPersistentModelIndex kept(model.index(2, 4));

    model.sortBy(0, Qt::AscendingOrder);
    ASSERT_EQ(items(model), QStringList({ "1", "2", "3" }));
    // After the sort, the selection still covers item "3", now at the bottom.
    const QModelIndexList selected = selection.selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data().toString(), QStringLiteral("3"));
    // Item "2" moved from row 2 to row 1, and the persistent index moved with it, keeping its
    // column.
    EXPECT_EQ(kept.row(), 1);
    EXPECT_EQ(kept.column(), 4);
}

TEST_F(WatchListModelTest, KeepSortedPlacesAppendedRowsButCellChangesDoNotMoveRows)
{
    fill({ makeRow(QStringLiteral("5")), makeRow(QStringLiteral("1")) });
    model.sortBy(0, Qt::AscendingOrder);
    // Keep-sorted starts off, so a later append goes to the end despite the earlier sortBy.
    EXPECT_FALSE(model.keepSorted());
    model.appendRow(makeRow(QStringLiteral("3")));
    EXPECT_EQ(items(model), QStringList({ "1", "5", "3" }));

    model.setKeepSorted(true);
    // Turning it on re-sorts at once with the last sort, which is item ascending.
    EXPECT_EQ(items(model), QStringList({ "1", "3", "5" }));
    model.appendRow(makeRow(QStringLiteral("2")));
    EXPECT_EQ(items(model), QStringList({ "1", "2", "3", "5" }));

    model.setCell(1, Column::Item, QStringLiteral("9"));
    // A cell change leaves the row in place even with keep-sorted on; "9" stays first.
    EXPECT_EQ(items(model), QStringList({ "9", "2", "3", "5" }));
}

TEST_F(WatchListModelTest, HighlightRowHighlightsOnePositionAndTellsOnlyTheRowsWhoseColourChanged)
{
    fill({ makeRow(QStringLiteral("1"), {}, {}, RowColours::kRed),
        makeRow(QStringLiteral("2"), {}, {}, RowColours::kCyan),
        makeRow(QStringLiteral("3"), {}, {}, RowColours::kGreen) });
    auto background = [&](int row1) {
        // Reads column 3 of a 1-based row and turns the background colour back into its number.
        return numberFromColour(model.data(model.index(row1 - 1, 3), Qt::BackgroundRole).value<QColor>());
    };
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The rows named by the signals since the last look, one row per signal.
    auto toldRows = [&] {
        QList<int> rows;
        for (const QList<QVariant>& signal : changed) {
            const auto from = signal.at(0).value<QModelIndex>();
            const auto to = signal.at(1).value<QModelIndex>();
            EXPECT_EQ(from.row(), to.row()) << "a signal covers more than one row";
            EXPECT_TRUE(signal.at(2).value<QList<int>>().contains(Qt::BackgroundRole));
            rows.append(from.row() + 1);
        }
        changed.clear();
        return rows;
    };

    model.highlightRow(2, RowColours::kYellow);
    EXPECT_EQ(background(1), RowColours::kRed);
    EXPECT_EQ(background(2), RowColours::kYellow);
    EXPECT_EQ(background(3), RowColours::kGreen);
    EXPECT_EQ(toldRows(), QList<int>({ 2 }));

    const struct {
        int row;
        quint32 colour;
        QList<int> told; // the old highlighted row, then the new one
    } steps[] = {
        { 2, RowColours::kYellow, {} }, // nothing changes
        { 2, RowColours::kBlue, { 2 } },
        { 3, RowColours::kBlue, { 2, 3 } },
        { 3, RowColours::kGreen, { 3 } }, // its own colour again
        { 1, RowColours::kRed, {} }, // a plain repaint moves the highlight without a change on screen
        { 0, RowColours::kBlue, {} },
    };
    for (const auto& step : steps) {
        model.highlightRow(step.row, step.colour);
        EXPECT_EQ(toldRows(), step.told) << "highlight of row " << step.row;
    }
    // A row outside 1 to 3 clears the highlight to 0, and every row shows its own colour.
    for (int outside : { 0, 4, -1 }) {
        model.highlightRow(outside, RowColours::kBlue);
        EXPECT_EQ(model.highlightedRow(), 0);
        EXPECT_EQ(background(1), RowColours::kRed);
        EXPECT_EQ(background(2), RowColours::kCyan);
        EXPECT_EQ(background(3), RowColours::kGreen);
    }
    EXPECT_TRUE(toldRows().isEmpty());

    // A header click repaints in the rows' own colours.
    model.highlightRow(3, RowColours::kBlue);
    model.headerClicked(1);
    // After a header click highlightedRow reads 1, and row 3 shows green again. Row 3 was told
    // twice: once for turning blue and once for the repaint.
    EXPECT_EQ(model.highlightedRow(), 1);
    EXPECT_EQ(background(3), RowColours::kGreen);
    EXPECT_EQ(toldRows(), QList<int>({ 3, 3 }));
}

TEST_F(WatchListModelTest, CellsWrittenTogetherReachTheViewAsOneRowAndUnchangedCellsNotAtAll)
{
    fill({ makeRow(QStringLiteral("1")), makeRow(QStringLiteral("2")) });
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Row 2 already holds "?" in Bids from makeRow, and only Title and HighBidder change.
    model.setCells(2,
        { { Column::Title, QStringLiteral("Vase") }, { Column::Bids, QStringLiteral("?") },
            { Column::HighBidder, QStringLiteral("bob") } });
    // One signal spans the changed cells, from Title to HighBidder.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model.index(1, columnIndex(Column::Title)));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), model.index(1, columnIndex(Column::HighBidder)));
    EXPECT_EQ(model.cell(2, Column::Title), QStringLiteral("Vase"));
    EXPECT_EQ(model.cell(2, Column::HighBidder), QStringLiteral("bob"));

    // Rewriting the same title changes nothing, and row 3 does not exist, so neither call emits.
    model.setCells(2, { { Column::Title, QStringLiteral("Vase") } });
    model.setCells(3, { { Column::Title, QStringLiteral("x") } });
    EXPECT_EQ(changed.size(), 1);

    // A colour is painted across the whole row.
    model.setCells(1, { { Column::Bids, QStringLiteral("4") }, { Column::Colour, QStringLiteral("255") } });
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed.at(1).at(1).value<QModelIndex>(), model.index(0, kColumnCount - 1));
    EXPECT_TRUE(changed.at(1).at(2).value<QList<int>>().contains(Qt::BackgroundRole));
}

TEST_F(WatchListModelTest, EndReadingFollowsTheEndTimeTextThroughSortsAndLocales)
{
    const QLocale c(QLocale::C);
    const QLocale de(QStringLiteral("de_DE"));
    const QDateTime early(QDate(2007, 1, 15), QTime(18, 30, 5));
    const QDateTime late(QDate(2027, 3, 1), QTime(6, 0, 0));
    fill({ makeRow(QStringLiteral("b")), makeRow(QStringLiteral("a")) });
    model.setCell(1, Column::EndTime, DateText::toCellText(late, c));
    model.setCell(2, Column::EndTime, DateText::toCellText(early, c));
    // endReading parses the End Time text of a 1-based row in the given locale and returns
    // wall-clock milliseconds.
    EXPECT_EQ(model.endReading(1, c), DateText::wallClockMs(late));
    EXPECT_EQ(model.endReading(2, c), DateText::wallClockMs(early));
    // The text was written in C locale form, so German parsing rejects it; row 3 does not exist.
    EXPECT_EQ(model.endReading(2, de), std::nullopt) << "a C date is no German date";
    EXPECT_EQ(model.endReading(3, c), std::nullopt);

    model.sortBy(0, Qt::AscendingOrder);
    // After sorting by item, "a" is row 1 and reads the early time. The reading follows the row's
    // text, not its old position.
    EXPECT_EQ(model.endReading(1, c), DateText::wallClockMs(early));
    EXPECT_EQ(model.endReading(2, c), DateText::wallClockMs(late));

    model.setCell(1, Column::EndTime, DateText::toCellText(late, de));
    EXPECT_EQ(model.endReading(1, de), DateText::wallClockMs(late));
    // Placeholder and empty end texts give no reading.
    for (const char* noDate : { "?", "(Info not found)", "" }) {
        model.setCell(2, Column::EndTime, QString::fromLatin1(noDate));
        EXPECT_EQ(model.endReading(2, c), std::nullopt) << noDate;
    }
    model.removeRowAt(1);
    // Row 1 is now the former row 2, whose End Time was last set to empty text.
    EXPECT_EQ(model.endReading(1, c), std::nullopt);
    model.appendRow(makeRow(QStringLiteral("c")));
    model.setCell(2, Column::EndTime, DateText::toCellText(early, c));
    EXPECT_EQ(model.endReading(2, c), DateText::wallClockMs(early));
}

TEST_F(WatchListModelTest, HeaderClickOnAnEmptyListSortsNothingAndPaintsNothing)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.headerClicked(2);
    // The click records column 1 as the sort column, yet with no rows it paints and signals
    // nothing.
    EXPECT_EQ(model.sortColumn(), 1);
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(WatchListModelTest, ColourNumbersHaveRedInTheLowByte)
{
    EXPECT_EQ(colourFromNumber(RowColours::kRed), QColor(Qt::red));
    EXPECT_EQ(colourFromNumber(RowColours::kCyan), QColor(Qt::cyan));
    EXPECT_EQ(colourFromNumber(RowColours::kBlue), QColor(Qt::blue));
    EXPECT_EQ(colourFromNumber(RowColours::kYellow), QColor(Qt::yellow));
    // Red sits in the low byte and blue in the high byte: red 0x12, green 0x34, blue 0x56 gives
    // 0x563412.
    EXPECT_EQ(numberFromColour(QColor(0x12, 0x34, 0x56)), 0x563412u);
    // 65280 is 0x00FF00, which is green in the middle byte. Text that is not a number falls back
    // to white.
    EXPECT_EQ(colourOfCell(QStringLiteral("65280")), RowColours::kGreen);
    EXPECT_EQ(colourOfCell(QStringLiteral("green")), RowColours::kWhite);
}

TEST_F(WatchListModelTest, FindersGiveTheLastExactMatch)
{
    fill({ makeRow(QStringLiteral("7")), makeRow(QStringLiteral(" 7")), makeRow(QStringLiteral("7")),
        makeRow(QStringLiteral("8")) });
    // Matching is exact and the last match wins: "7" is on rows 1 and 3, so the answer is 3. " 7"
    // is a separate item, and "7 " matches nothing, giving 0.
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("7")), 3);
    EXPECT_EQ(model.findRowOfItem(QStringLiteral(" 7")), 2);
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("7 ")), 0);
    // With no row marked, row 4 is the pending row and no row is updating.
    EXPECT_EQ(model.findPendingRow(), 4);
    EXPECT_EQ(model.findUpdatingRow(), 0);
    model.setCell(2, Column::UpdateState, QStringLiteral("U"));
    model.setCell(4, Column::UpdateState, QStringLiteral("R"));
    EXPECT_EQ(model.findUpdatingRow(), 2);
    // Row 2 is now updating. Row 4 is marked "R", so the pending answer moves back to row 3.
    EXPECT_EQ(model.findPendingRow(), 3);

    // Item numbers are found where the rows are now.
    model.sortBy(0, Qt::DescendingOrder);
    // Descending text order places " 7" last, because a space sorts below any digit.
    EXPECT_EQ(items(model), QStringList({ "8", "7", "7", " 7" }));
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("8")), 1);
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("7")), 3);
    model.removeRowAt(1);
    // Removing row 1 takes "8" out of the finder, and the rows behind it shift up by one.
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("8")), 0);
    EXPECT_EQ(model.findRowOfItem(QStringLiteral(" 7")), 3);
    model.setCell(3, Column::Item, QStringLiteral("9"));
    // Renaming the item cell updates the finder: "9" is found and " 7" no longer is.
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("9")), 3);
    EXPECT_EQ(model.findRowOfItem(QStringLiteral(" 7")), 0);
    model.appendRow(makeRow(QStringLiteral("5")));
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("5")), 4);
}

TEST_F(WatchListModelTest, CellsAreNeverEditedInPlace)
{
    fill({ makeRow(QStringLiteral("1")) });
    const QModelIndex first = model.index(0, 0);
    // Rows can be selected but not edited, and setData with EditRole is refused and leaves the
    // cell alone.
    EXPECT_FALSE(model.flags(first).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(first).testFlag(Qt::ItemIsSelectable));
    EXPECT_FALSE(model.setData(first, QStringLiteral("2"), Qt::EditRole));
    EXPECT_EQ(model.cell(1, Column::Item), QStringLiteral("1"));
}

TEST_F(WatchListModelTest, DroppedTextGoesToTheWindowAndDataWithoutTextIsRefused)
{
    // The invalid index stands for the empty area of the view, so drops there are allowed.
    EXPECT_TRUE(model.flags({}).testFlag(Qt::ItemIsDropEnabled));
    QSignalSpy dropped(&model, &WatchListModel::textDropped);

    QMimeData text;
    text.setText(QStringLiteral(" 123"));
    EXPECT_TRUE(model.canDropMimeData(&text, Qt::CopyAction, -1, -1, {}));
    EXPECT_TRUE(model.dropMimeData(&text, Qt::CopyAction, -1, -1, {}));
    ASSERT_EQ(dropped.size(), 1);
    // The dropped text is passed on unchanged, leading space included.
    EXPECT_EQ(dropped.at(0).at(0).toString(), QStringLiteral(" 123"));

    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("x"));
    // Data without text is refused both by the can-drop test and by the drop itself, and emits
    // nothing.
    EXPECT_FALSE(model.canDropMimeData(&image, Qt::CopyAction, -1, -1, {}));
    EXPECT_FALSE(model.dropMimeData(&image, Qt::CopyAction, -1, -1, {}));
    EXPECT_EQ(dropped.size(), 1);
}

TEST_F(WatchListModelTest, DraggedRowsCarryTheirItemNumbersAsText)
{
    fill({ makeRow(QStringLiteral("11")), makeRow(QStringLiteral("22")) });
    // The caller owns the returned QMimeData, which the unique_ptr frees. The three indexes cover
    // two rows, given bottom row first.
    std::unique_ptr<QMimeData> mime(model.mimeData({ model.index(1, 0), model.index(1, 3), model.index(0, 2) }));
    ASSERT_TRUE(mime);
    // Each row appears once, in row order, whatever order or columns the indexes came in.
    EXPECT_EQ(mime->text(), QStringLiteral("11\n22"));
}

TEST_F(WatchListModelTest, RemovingAndClearing)
{
    fill({ makeRow(QStringLiteral("1")), makeRow(QStringLiteral("2")), makeRow(QStringLiteral("3")) });
    model.removeRowAt(2);
    EXPECT_EQ(items(model), QStringList({ "1", "3" }));
    // Row 3 no longer exists, and 0 is below the first row, so both calls leave the two rows in
    // place.
    model.removeRowAt(3);
    model.removeRowAt(0);
    EXPECT_EQ(model.rowCount(), 2);
    model.highlightRow(2, RowColours::kBlue);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.highlightedRow(), 0);
    // clear also drops the highlight, and a missing row reads as empty text.
    EXPECT_EQ(model.cell(1, Column::Item), QString());
}

TEST_F(WatchListModelTest, ARowsNoteFollowsItsItemThroughASortAndGoesWithTheRow)
{
    fill({ makeRow(QStringLiteral("2")), makeRow(QStringLiteral("1")) });
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A note is keyed by item number. Setting it signals the row now holding item "2", which is
    // row 0.
    model.setNote(QStringLiteral("2"), QStringLiteral("You were outbid"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    model.sortBy(0, Qt::AscendingOrder);
    // After the sort, item "2" is row 1, and its column 4 tooltip wraps the note in a paragraph
    // that keeps line breaks.
    EXPECT_EQ(model.data(model.index(1, 4), Qt::ToolTipRole).toString(),
        QStringLiteral("<p style=\"white-space:pre-wrap\">You were outbid</p>"));
    EXPECT_FALSE(model.data(model.index(0, 4), Qt::ToolTipRole).isValid());
    model.removeRowAt(2);
    model.appendRow(makeRow(QStringLiteral("2")));
    // Removing the row drops its note, so the same item number added again starts without one.
    EXPECT_EQ(model.note(QStringLiteral("2")), QString()) << "a row added anew starts without the old note";
}

// A pass counts only the rows whose shown time left is due to move, those
// counted by their page and those changed since; after every kind of change
// (the clock going on or back, a new end, an ended auction, a removal, a sort,
// a new row, a row counted by its page and no longer) each row shows what a
// pass over a fresh copy of the list shows.
TEST(WatchListTimeLeft, EachPassShowsWhatAWholePassShows)
{
    const QDateTime start(QDate(2026, 3, 14), QTime(12, 0));
    qint64 nowMs = DateText::wallClockMs(start);
    // The end time is counted from the test's current clock, not from the start, so rows added
    // late end relative to their moment. Without a time, the row keeps its end texts empty.
    const auto ending = [&](const QString& item, std::optional<qint64> inSeconds, const QString& ends = "read") {
        WatchRow row = WatchRow::added(item, QStringLiteral("Lot ") + item);
        row[Column::Ends] = ends;
        if (inSeconds) {
            const QDateTime end = start.addMSecs(nowMs - DateText::wallClockMs(start)).addSecs(*inSeconds);
            row[Column::EndTime] = DateText::toCellText(end);
            row[Column::DateOrder] = DateText::toDateOrder(end);
        }
        return row;
    };
    WatchListModel model;
    int item = 1000;
    // The times sit just inside and just outside a minute, an hour and a day, so each boundary is
    // crossed on the way.
    for (const qint64 seconds : { 5LL, 59LL, 61LL, 119LL, 3599LL, 3601LL, 7230LL, 86399LL, 86401LL, 172830LL })
        model.appendRow(ending(QString::number(++item), seconds));
    model.appendRow(ending(QStringLiteral("2001"), std::nullopt, QStringLiteral("?")));
    model.appendRow(ending(QStringLiteral("2002"), -60, QStringLiteral("Ended")));
    // byPage maps an item number to a time in milliseconds that showTimeLeft uses for that row
    // instead of its End Time text.
    QHash<QString, qint64> byPage;

    const struct {
        qint64 advanceMs;
        std::function<void()> change;
    } steps[] = {
        { 0, {} },
        { 2000, {} },
        { 2000, {} },
        { 999, {} },
        { 1, {} },
        { 57000,
            [&] {
                model.setCells(2, { { Column::Ends, QStringLiteral("Ended") } });
            } },
        { 1000,
            [&] {
                const QDateTime later = start.addSecs(900);
                // Only End Time changes here; DateOrder keeps its old value.
                model.setCells(3, { { Column::EndTime, DateText::toCellText(later) } });
            } },
        { 2000, [&] { byPage.insert(QStringLiteral("1005"), 200'000); } },
        { 2000, [&] { byPage[QStringLiteral("1005")] -= 2000; } },
        { 2000, [&] { model.removeRowAt(1); } },
        { 3'540'000, [&] { model.sortBy(columnIndex(Column::DateOrder), Qt::AscendingOrder); } },
        { -30'000, {} }, // the site's clock was measured again, a little behind
        { 2000, [&] { byPage.clear(); } },
        { 2000, [&] { model.appendRow(ending(QStringLiteral("3001"), 42)); } },
        { 120'000, {} },
        { 86'400'000, {} },
    };
    QStringList endingRows;
    for (const auto& step : steps) {
        nowMs += step.advanceMs;
        if (step.change)
            step.change();
        model.showTimeLeft(nowMs, QLocale(), byPage);

        WatchListModel whole;
        // The copy has seen no earlier pass, so its first pass over every row is the reference the
        // incremental model must match.
        whole.setRows(model.rows());
        whole.showTimeLeft(nowMs, QLocale(), byPage);
        for (int r = 1; r <= model.rowCount(); ++r) {
            EXPECT_EQ(model.shownEnds(r), whole.shownEnds(r))
                << "row " << model.cell(r, Column::Item).toStdString() << " after " << step.advanceMs << " ms";
            // Collects each item that shows "Ending..." at some step.
            if (model.shownEnds(r) == QLatin1String("Ending...") && !endingRows.contains(model.cell(r, Column::Item)))
                endingRows << model.cell(r, Column::Item);
        }
    }
    // The list did count down: rows reached their end on the way.
    EXPECT_GE(endingRows.size(), 5);
}
