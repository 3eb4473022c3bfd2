/*
 * Tests the watch list's sort keys. amountOf pulls a number from price text whatever the currency
 * prefix or grouping. compareCells compares by amount only in the price and bid columns, and by
 * name ignoring case and outer blanks in the group column. sortColumnForHeader sends both end
 * columns to the date-order column.
 */
#include "watchlist/SortKeys.h"
#include "watchlist/WatchRow.h"

#include <gtest/gtest.h>

using namespace quillet;

TEST(SortKeys, AmountsAreReadWhateverTheCurrencyAndGrouping)
{
    struct Case {
        const char* text;
        std::optional<double> amount;
    };
    // Commas and dots each serve as grouping or decimal marks: 1.234,56 and 1,234.56 both give
    // 1234.56, and 12,5 gives 12.5. 1,000 and 1.234.567 read as whole numbers. Text after the
    // amount is ignored, and text with no digits gives no amount.
    const Case cases[] = {
        { "US $1,234.56", 1234.56 },
        { "$122.50", 122.5 },
        { "$15", 15.0 },
        { "EUR 1.234,56", 1234.56 },
        { "GBP 12,5", 12.5 },
        { "1,000", 1000.0 },
        { "1.234.567", 1234567.0 },
        { "3", 3.0 },
        { "0", 0.0 },
        { "US $5.", 5.0 },
        { "US $1,234.56 (reserve not met)", 1234.56 },
        { "?", std::nullopt },
        { "", std::nullopt },
        { "(Info not found)", std::nullopt },
        { "US $", std::nullopt },
    };
    for (const Case& c : cases) {
        const auto amount = amountOf(QString::fromLatin1(c.text));
        // Presence is asserted first, so *amount is read only when both sides hold a value.
        ASSERT_EQ(amount.has_value(), c.amount.has_value()) << c.text;
        if (amount) {
            EXPECT_DOUBLE_EQ(*amount, *c.amount) << c.text;
        }
    }
}

TEST(SortKeys, CellsCompareByAmountOnlyInTheBidAndPriceColumns)
{
    struct Case {
        Column column;
        const char* a;
        const char* b;
        int sign; // of compareCells(a, b)
    };
    // A cell with no amount sorts before any amount (? before $0.01). Two cells with no amount
    // fall back to text, where ? comes after the empty string.
    const Case cases[] = {
        { Column::Price, "$122.50", "$15", 1 },
        { Column::Price, "US $9.99", "$15", -1 },
        { Column::Price, "US $15.00", "$15", 0 },
        { Column::Price, "?", "$0.01", -1 },
        { Column::Price, "$0.01", "", 1 },
        { Column::Price, "?", "", 1 }, // neither an amount: by text
        { Column::Bids, "10", "9", 1 },
        { Column::Bids, "2", "2", 0 },
        { Column::Bids, "?", "0", -1 },
        { Column::Title, "10", "9", -1 }, // text columns stay text
        { Column::MyMaxBid, "W: 10", "W: 9", -1 },
        { Column::Item, "B", "a", -1 }, // letter case counts
        { Column::DateOrder, "20070115183000", "20061231235959", 1 },
        // Group names compare as groups do: letter case and outer blanks aside.
        { Column::Group, "GPU", " gpu ", 0 },
        { Column::Group, "B", "a", 1 },
        { Column::Group, "", "a", -1 }, // rows without a group first
        { Column::Group, "Lamp", "GPU", 1 },
    };
    for (const Case& c : cases) {
        const int result = compareCells(columnIndex(c.column), QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Only the sign is compared, so any positive or negative result passes.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << columnIndex(c.column) << ' ' << c.a << " vs " << c.b;
    }
}

TEST(SortKeys, EndColumnsSortByTheirDateOrderAndOthersByThemselves)
{
    // Every header column is checked, and only Ends and EndTime map to DateOrder.
    for (int column = 0; column < kColumnCount; ++column) {
        const bool end = column == columnIndex(Column::Ends) || column == columnIndex(Column::EndTime);
        EXPECT_EQ(sortColumnForHeader(column), end ? columnIndex(Column::DateOrder) : column) << column;
    }
}
