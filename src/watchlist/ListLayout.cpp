/*
 * Reads and writes the list window's layout (column widths, sort column and order, window
 * geometry) as text values under the Window key. Reading checks each value on its own, and a value
 * that fails leaves that field of ListLayout at its default. Writing puts every value in one
 * transaction and skips widths that do not cover every column, as well as empty geometry.
 */
#include "watchlist/ListLayout.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "watchlist/WatchRow.h"

#include <QStringList>

namespace quillet {
namespace {

const QString kColumnWidths = QStringLiteral("ColumnWidths");
const QString kSortColumn = QStringLiteral("SortColumn");
const QString kSortOrder = QStringLiteral("SortOrder");
const QString kGeometry = QStringLiteral("Geometry");
const QString kAscending = QStringLiteral("Ascending");
const QString kDescending = QStringLiteral("Descending");
// Wider than any screen: a stored width beyond it is damage, not a choice.
constexpr int kMaxColumnWidth = 10000;

// The widths are comma-separated. A list with as many entries as Group's column index is taken as
// one from before that column, and a 0 width is appended for it.
QList<int> widthsFrom(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // A layout kept before the "Group" column existed: that column stays hidden.
    const bool beforeGroups = parts.size() == columnIndex(Column::Group);
    if (parts.size() != kColumnCount && !beforeGroups)
        return {};
    QList<int> widths;
    for (const QString& part : parts) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        // One bad entry drops the whole list: "80,abc,…" or a width of 10001 gives an empty list.
        if (!ok || width < 0 || width > kMaxColumnWidth)
            return {};
        widths.append(width);
    }
    if (beforeGroups)
        widths.append(0);
    return widths;
}

} // namespace

ListLayout readListLayout(const SettingsStore& store)
{
    ListLayout layout;
    layout.columnWidths = widthsFrom(store.readText(Keys::kWindow, kColumnWidths));

    bool ok = false;
    const int column = store.readText(Keys::kWindow, kSortColumn).toInt(&ok);
    const QString order = store.readText(Keys::kWindow, kSortOrder);
    // The sort is taken only when the column is in range and the order is exactly one of the two
    // words; otherwise the defaults stay.
    if (ok && column >= 0 && column < kColumnCount && (order == kAscending || order == kDescending)) {
        layout.sortHeaderColumn = column;
        layout.sortOrder = order == kDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    }

    // The geometry is kept as base64 text; empty text gives empty geometry.
    layout.windowGeometry = QByteArray::fromBase64(store.readText(Keys::kWindow, kGeometry).toLatin1());
    return layout;
}

void writeListLayout(SettingsStore& store, const ListLayout& layout)
{
    SettingsStore::Transaction transaction(store);
    QStringList widths;
    for (int width : layout.columnWidths)
        widths.append(QString::number(width));
    // Widths are written only when there is one per column, so a short list leaves the stored
    // widths as they were.
    if (layout.columnWidths.size() == kColumnCount)
        store.writeText(Keys::kWindow, kColumnWidths, widths.join(QLatin1Char(',')));
    store.writeText(Keys::kWindow, kSortColumn, QString::number(layout.sortHeaderColumn));
    store.writeText(Keys::kWindow, kSortOrder, layout.sortOrder == Qt::DescendingOrder ? kDescending : kAscending);
    // Empty geometry is not written, so any stored geometry is kept.
    if (!layout.windowGeometry.isEmpty())
        store.writeText(Keys::kWindow, kGeometry, QString::fromLatin1(layout.windowGeometry.toBase64()));
    transaction.commit();
}

} // namespace quillet
