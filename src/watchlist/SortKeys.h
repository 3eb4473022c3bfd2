#pragma once
// How the list compares two cells of one column when it sorts.
#include <QString>
#include <optional>

namespace quillet {

// The amount in a bid count or price text, currency aside: "US $1,234.56" gives
// 1234.56, "EUR 1.234,56" the same, "$15" 15, "3" 3. The first run of digits
// counts; its last '.' or ',' is the decimal point when one or two digits follow
// it, every other one groups thousands. Nothing when the text holds no digit.
std::optional<double> amountOf(const QString& text);

// Negative, zero or positive as a sorts before, with or after b when ascending.
// "Bids" and "Actual Bid" compare by amount, a cell without one ("?") before
// any amount; "Group" compares names as groups do (GroupName::key); every
// other column compares its texts, letter case counting.
int compareCells(int column, const QString& a, const QString& b);

class WatchRow;

// What compareCells compares, taken from a cell once: a sort reads each
// amount once instead of at every comparison.
struct SortKey {
    std::optional<double> amount; // only for the amount columns
    QString text;
    // DateOrder: the end time; two rows that both have one compare by it, as
    // their digits would.
    std::optional<qint64> endOrder;
};
SortKey sortKey(int column, const QString& cell);
// The same from a row, the end time from its typed field.
SortKey sortKey(int column, const WatchRow& row);
int compareKeys(const SortKey& a, const SortKey& b);

// The column a header sorts by: "Ends" and "End Time" sort by DateOrder.
int sortColumnForHeader(int headerColumn);

} // namespace quillet
