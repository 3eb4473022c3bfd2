// The typed fields behind a row's text cells: each cell reads into its value
// and writes back word for word, so the list shows and the store keeps what
// it always did.
#include "watchlist/WatchListModel.h"
#include "watchlist/WatchRow.h"

#include <gtest/gtest.h>

using namespace quillet;

// A cell reads as a mode letter W, S, B or E with the amount taken from the fourth character on.
// That is why "S:10" gives amount "0" and "s: 10" gives no mode but the amount "10". cents accepts
// comma groups of three and at most two decimals, so "12.5" gives 1250, while "12,34", "5.", " 7 "
// and "12.345" give none.
TEST(TypedRow, MaxBidCellReadsModeAndAmountAndWritesBackTheSame)
{
    struct Case {
        const char* cell;
        BidMode mode;
        const char* amount;
        std::optional<qint64> cents;
        bool prefixed;
    };
    const Case cases[] = {
        { "W: 0", BidMode::Watch, "0", 0, true },
        { "S: 12.50", BidMode::Snipe, "12.50", 1250, true },
        { "S: 12.5", BidMode::Snipe, "12.5", 1250, true },
        { "B: 0.01", BidMode::Bid, "0.01", 1, true },
        { "E: 1,234.56", BidMode::Ended, "1,234.56", 123456, true },
        { "S: 1,234,567", BidMode::Snipe, "1,234,567", 123456700, true },
        { "S: 10", BidMode::Snipe, "10", 1000, true },
        { "S: ", BidMode::Snipe, "", std::nullopt, true },
        { "S:10", BidMode::Snipe, "0", 0, false },
        { "S", BidMode::Snipe, "", std::nullopt, false },
        { "s: 10", BidMode::None, "10", 1000, false },
        { "", BidMode::None, "", std::nullopt, true },
        { "X: 5", BidMode::None, "5", 500, false },
        { "W: abc", BidMode::Watch, "abc", std::nullopt, true },
        { "B: 12.345", BidMode::Bid, "12.345", std::nullopt, true },
        { "B: 12,34", BidMode::Bid, "12,34", std::nullopt, true },
        { "B: 1234,567.00", BidMode::Bid, "1234,567.00", std::nullopt, true },
        { "W:  7 ", BidMode::Watch, " 7 ", std::nullopt, true },
        { "E: 5.", BidMode::Ended, "5.", std::nullopt, true },
        { "E: US $5", BidMode::Ended, "US $5", std::nullopt, true },
    };
    for (const Case& c : cases) {
        const QString cell = QString::fromUtf8(c.cell);
        WatchRow row;
        row[Column::MyMaxBid] = cell;
        // maxBid is the value read from the text just stored in the cell.
        const MaxBid& bid = row.maxBid();
        EXPECT_EQ(bid.mode(), c.mode) << c.cell;
        EXPECT_EQ(bid.amount(), QString::fromUtf8(c.amount)) << c.cell;
        EXPECT_EQ(bid.cents(), c.cents) << c.cell;
        // An empty cell has no prefix to miss; a mode-less cell is never "prefixed".
        if (c.mode != BidMode::None) {
            EXPECT_EQ(bid.prefixed(), c.prefixed) << c.cell;
        }
        // Every cell, including ones that cannot be read, writes back exactly as it was, both from
        // the row and from a fresh MaxBid.
        EXPECT_EQ(row.text(Column::MyMaxBid), cell) << c.cell;
        EXPECT_EQ(MaxBid::fromCell(cell).cellText(), cell) << c.cell;
    }
}

// withMode changes only the letter and keeps the amount text. "S:x7" has amount "7", the text from
// its fourth character, and is written with a full "W: " prefix.
TEST(TypedRow, MaxBidInAnotherModeKeepsTheAmountAsTyped)
{
    struct Case {
        const char* cell;
        BidMode mode;
        const char* expected;
    };
    const Case cases[] = {
        { "S: 12.5", BidMode::Bid, "B: 12.5" },
        { "B: 1,234.56", BidMode::Ended, "E: 1,234.56" },
        { "S: 7", BidMode::Watch, "W: 7" },
        { "B: ", BidMode::Snipe, "S: " },
        // A cell without its whole prefix is written anew with one.
        { "S:x7", BidMode::Watch, "W: 7" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            MaxBid::fromCell(QString::fromUtf8(c.cell)).withMode(c.mode).cellText(), QString::fromUtf8(c.expected))
            << c.cell;
    }
    EXPECT_EQ(MaxBid(BidMode::Snipe, QStringLiteral("25")).cellText(), QStringLiteral("S: 25"));
}

// Odd texts such as " 255", "0255", a June 31 date or a 13-digit date still come back from text
// unchanged.
TEST(TypedRow, HiddenCellsReadIntoValuesAndWriteBackTheSame)
{
    struct Case {
        Column column;
        const char* cell;
    };
    const Case cases[] = {
        { Column::UpdateState, "P" },
        { Column::UpdateState, "U" },
        { Column::UpdateState, "R" },
        { Column::UpdateState, "" },
        { Column::UpdateState, "r" },
        { Column::Colour, "16777215" },
        { Column::Colour, "65280" },
        { Column::Colour, "" },
        { Column::Colour, " 255" },
        { Column::Colour, "0255" },
        { Column::Colour, "green" },
        { Column::DateOrder, "20261217163005" },
        { Column::DateOrder, "20000101120000" },
        { Column::DateOrder, "" },
        { Column::DateOrder, "20260631120000" },
        { Column::DateOrder, "2026121716300" },
        { Column::DateOrder, "later" },
    };
    for (const Case& c : cases) {
        WatchRow row;
        row[c.column] = QString::fromUtf8(c.cell);
        EXPECT_EQ(row.text(c.column), QString::fromUtf8(c.cell)) << c.cell;
    }
}

// A state other than P, U or R, lower case included, reads as Other. A colour cell that is not a
// number falls back to 16777215, while surrounding blanks are allowed.
TEST(TypedRow, HiddenCellsGiveTheirValues)
{
    WatchRow row;
    const struct {
        const char* cell;
        UpdateState state;
    } states[] = { { "P", UpdateState::Pending }, { "U", UpdateState::Updating }, { "R", UpdateState::Read },
        { "", UpdateState::Other }, { "p", UpdateState::Other } };
    for (const auto& s : states) {
        row[Column::UpdateState] = QString::fromUtf8(s.cell);
        EXPECT_EQ(row.updateState(), s.state) << s.cell;
    }

    const struct {
        const char* cell;
        quint32 colour;
    } colours[] = { { "65280", 65280 }, { " 255 ", 255 }, { "", 16777215 }, { "green", 16777215 } };
    for (const auto& c : colours) {
        row[Column::Colour] = QString::fromUtf8(c.cell);
        EXPECT_EQ(row.colour(), c.colour) << c.cell;
    }

    // DateOrder is yyyyMMddHHmmss in UTC, so 20261217163005 gives 2026-12-17 16:30:05 UTC. An
    // impossible day, 13 digits or letters give no value.
    row[Column::DateOrder] = QStringLiteral("20261217163005");
    EXPECT_EQ(row.endOrder(), QDateTime(QDate(2026, 12, 17), QTime(16, 30, 5), Qt::UTC).toMSecsSinceEpoch());
    for (const char* notADate : { "", "20260631120000", "2026121716300x", "later" }) {
        row[Column::DateOrder] = QString::fromUtf8(notADate);
        EXPECT_EQ(row.endOrder(), std::nullopt) << notADate;
    }

    // Setting a value writes the cell's usual text.
    row.setColour(255);
    EXPECT_EQ(row.text(Column::Colour), QStringLiteral("255"));
    row.setUpdateState(UpdateState::Updating);
    EXPECT_EQ(row.text(Column::UpdateState), QStringLiteral("U"));
}

// A row's end order set from a reading is the one its DateOrder text would give,
// at the edges of the four-digit years and off whole seconds too.
TEST(TypedRow, EndOrderFromAReadingIsTheOneItsCellTextGives)
{
    const auto at = [](int year, int month, int day, QTime time) {
        return QDateTime(QDate(year, month, day), time, Qt::UTC).toMSecsSinceEpoch();
    };
    // The readings include times before 1970, fractions of a second, and the years 999 and 10000,
    // which fall outside four digits. setEndOrder must leave the row equal to one given the text
    // from toDateOrder.
    const qint64 readings[] = { at(2026, 12, 17, QTime(16, 30, 5)), at(2000, 1, 1, QTime(12, 0)),
        at(1970, 1, 1, QTime(0, 0)), at(1000, 1, 1, QTime(0, 0)), at(999, 12, 31, QTime(23, 59, 59)),
        at(9999, 12, 31, QTime(23, 59, 59)), at(2026, 12, 17, QTime(16, 30, 5, 250)),
        at(1969, 12, 31, QTime(23, 59, 59, 500)), at(10000, 1, 1, QTime(0, 0)) };
    for (const qint64 ms : readings) {
        WatchRow fromReading;
        fromReading.setEndOrder(ms);
        WatchRow fromText;
        fromText[Column::DateOrder] = DateText::toDateOrder(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        EXPECT_EQ(fromReading, fromText) << ms;
        EXPECT_EQ(fromReading.text(Column::DateOrder), fromText.text(Column::DateOrder)) << ms;
    }
}

TEST(TypedRow, ListSortsEndTimesByTimeAndOddCellsByTheirText)
{
    // Odd DateOrder cells sort among the dates as their text does.
    const char* orders[] = { "20261217163005", "b", "20000101120000", "20261217163004", "", "2026", "30000101000000" };
    WatchListModel model;
    QList<WatchRow> rows;
    int n = 0;
    for (const char* order : orders) {
        WatchRow row = WatchRow::added(QString::number(++n));
        row[Column::DateOrder] = QString::fromUtf8(order);
        rows.append(row);
    }
    model.setRows(rows);
    model.sortBy(columnIndex(Column::DateOrder), Qt::AscendingOrder);
    QStringList sorted;
    // cell takes rows counted from 1, so the loop runs from 1 to rowCount.
    for (int r = 1; r <= model.rowCount(); ++r)
        sorted.append(model.cell(r, Column::DateOrder));
    EXPECT_EQ(sorted,
        QStringList(
            { QString(), QStringLiteral("20000101120000"), QStringLiteral("2026"), QStringLiteral("20261217163004"),
                QStringLiteral("20261217163005"), QStringLiteral("30000101000000"), QStringLiteral("b") }));
}

TEST(TypedRow, ModelTellsTheViewOfATypedChangeOnlyWhenTheCellChanges)
{
    WatchListModel model;
    model.appendRow(WatchRow::added(QStringLiteral("1")));
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    // These three calls set values that WatchRow::added already holds, since no dataChanged signal
    // is emitted for them.
    model.setMaxBid(1, MaxBid(BidMode::Watch, QStringLiteral("0")));
    model.setColour(1, RowColours::kWhite);
    model.setUpdateState(1, UpdateState::Pending);
    EXPECT_EQ(changes, 0);
    model.setMaxBid(1, MaxBid(BidMode::Snipe, QStringLiteral("12.5")));
    model.setColour(1, RowColours::kGreen);
    model.setUpdateState(1, UpdateState::Read);
    // There is one signal for each cell whose text changed.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("S: 12.5"));
    EXPECT_EQ(model.cell(1, Column::Colour), QStringLiteral("65280"));
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
    // Row 0 of the view's index is the row that cell numbers as 1.
    EXPECT_EQ(model.data(model.index(0, columnIndex(Column::MyMaxBid))).toString(), QStringLiteral("S: 12.5"));
}
