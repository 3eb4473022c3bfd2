/*
 * Builds sort keys from cells or rows and compares them. End times compare as numbers, the amount
 * columns by the amount parsed from the text, and Group by its group key. Every other column
 * compares its text with letter case counting. Headers for the end time sort by the hidden
 * DateOrder column.
 */
#include "watchlist/SortKeys.h"

#include "watchlist/GroupName.h"
#include "watchlist/WatchRow.h"

namespace quillet {
namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

} // namespace

std::optional<double> amountOf(const QString& text)
{
    qsizetype begin = 0;
    // Leading non-digits, such as a currency sign or code, are skipped.
    while (begin < text.size() && !isDigit(text.at(begin)))
        ++begin;
    if (begin == text.size())
        return std::nullopt;
    qsizetype end = begin;
    // The run takes in digits and both separators, so "1,234.56" is one run.
    while (end < text.size() && (isDigit(text.at(end)) || isSeparator(text.at(end))))
        ++end;
    // The run begins with a digit, so this backing off stops before begin.
    while (isSeparator(text.at(end - 1)))
        --end; // "5." is 5
    const QStringView run = QStringView(text).mid(begin, end - begin);

    qsizetype decimalPoint = -1;
    // Only the run's last separator can be the decimal point: "1,234.56" has two digits after its
    // '.', giving 1234.56, while "1.234" has three, so its '.' groups thousands and gives 1234.
    for (qsizetype i = run.size() - 1; i >= 0; --i) {
        if (isSeparator(run.at(i))) {
            const qsizetype digitsAfter = run.size() - 1 - i;
            if (digitsAfter == 1 || digitsAfter == 2)
                decimalPoint = i;
            break;
        }
    }
    QString plain;
    plain.reserve(run.size());
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (i == decimalPoint)
            plain.append(QLatin1Char('.'));
        else if (isDigit(run.at(i)))
            plain.append(run.at(i));
    }
    bool ok = false;
    const double amount = plain.toDouble(&ok);
    return ok ? std::optional<double>(amount) : std::nullopt;
}

SortKey sortKey(int column, const QString& cell)
{
    const bool byAmount = column == columnIndex(Column::Bids) || column == columnIndex(Column::Price);
    // Names of one group stand together however they were typed.
    if (column == columnIndex(Column::Group))
        return { std::nullopt, GroupName::key(cell), std::nullopt };
    return { byAmount ? amountOf(cell) : std::nullopt, cell, std::nullopt };
}

SortKey sortKey(int column, const WatchRow& row)
{
    // A row with a typed end time compares by it. A row without one compares by its DateOrder
    // text.
    if (column == columnIndex(Column::DateOrder) && row.endOrder())
        return { std::nullopt, {}, row.endOrder() };
    return sortKey(column, row.text(static_cast<Column>(column)));
}

int compareKeys(const SortKey& a, const SortKey& b)
{
    // Both rows have an end time, so they compare as numbers.
    if (a.endOrder && b.endOrder)
        return *a.endOrder < *b.endOrder ? -1 : (*a.endOrder > *b.endOrder ? 1 : 0);
    if (a.endOrder || b.endOrder) {
        // When only one row has an end time, it is written as its digits, so it compares with the
        // other row's leftover text just as the two cells would.
        const QString at = a.endOrder ? EndOrderField { a.endOrder, {} }.cellText() : a.text;
        const QString bt = b.endOrder ? EndOrderField { b.endOrder, {} }.cellText() : b.text;
        return QString::compare(at, bt, Qt::CaseSensitive);
    }
    if (a.amount && b.amount)
        return *a.amount < *b.amount ? -1 : (*a.amount > *b.amount ? 1 : 0);
    if (a.amount || b.amount)
        return a.amount ? 1 : -1;
    return QString::compare(a.text, b.text, Qt::CaseSensitive);
}

int compareCells(int column, const QString& a, const QString& b)
{
    return compareKeys(sortKey(column, a), sortKey(column, b));
}

int sortColumnForHeader(int headerColumn)
{
    // Both end-time headers sort by the hidden DateOrder column; every other header sorts by
    // itself.
    if (headerColumn == columnIndex(Column::Ends) || headerColumn == columnIndex(Column::EndTime))
        return columnIndex(Column::DateOrder);
    return headerColumn;
}

} // namespace quillet
