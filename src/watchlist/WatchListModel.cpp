#include "watchlist/WatchListModel.h"

#include "watchlist/SortKeys.h"

#include <QMimeData>
#include <algorithm>
#include <numeric>

namespace quillet {

namespace {
const QString kPlainText = QStringLiteral("text/plain");
const QString kUriList = QStringLiteral("text/uri-list");
} // namespace

WatchListModel::WatchListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int WatchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rowCount();
}

int WatchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant WatchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    const WatchRow& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.cells.at(static_cast<size_t>(index.column()));
    case Qt::BackgroundRole: {
        const quint32 number = index.row() + 1 == m_highlightRow ? m_highlightColor : colorNumber(r[Column::Color]);
        return colorFromNumber(number);
    }
    default:
        return {};
    }
}

QVariant WatchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return headerText(section);
    return {};
}

Qt::ItemFlags WatchListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
        | Qt::ItemNeverHasChildren;
}

bool WatchListModel::setData(const QModelIndex&, const QVariant&, int)
{
    return false;
}

Qt::DropActions WatchListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions WatchListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QStringList WatchListModel::mimeTypes() const
{
    return { kPlainText, kUriList };
}

QMimeData* WatchListModel::mimeData(const QModelIndexList& indexes) const
{
    // Rows dragged out of the list carry their item numbers, one a line.
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < rowCount() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    if (rows.isEmpty())
        return nullptr;
    std::sort(rows.begin(), rows.end());
    QStringList items;
    for (int r : rows)
        items.append(m_rows.at(r).item());
    auto* mime = new QMimeData;
    mime->setText(items.join(QLatin1Char('\n')));
    return mime;
}

bool WatchListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return data && (data->hasText() || data->hasUrls());
}

bool WatchListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&)
{
    if (!data || !data->hasText())
        return false;
    emit textDropped(data->text());
    return true;
}

void WatchListModel::sort(int column, Qt::SortOrder order)
{
    sortBy(column, order);
}

QString WatchListModel::cell(int row1, Column c) const
{
    return valid(row1) ? m_rows.at(row1 - 1)[c] : QString();
}

void WatchListModel::setCell(int row1, Column c, const QString& text)
{
    if (!valid(row1))
        return;
    QString& target = m_rows[row1 - 1][c];
    if (target == text)
        return;
    target = text;
    const int r = row1 - 1;
    if (c == Column::Color)
        emit dataChanged(index(r, 0), index(r, kColumnCount - 1), { Qt::DisplayRole, Qt::BackgroundRole });
    else
        emit dataChanged(index(r, columnIndex(c)), index(r, columnIndex(c)), { Qt::DisplayRole });
}

const WatchRow& WatchListModel::row(int row1) const
{
    Q_ASSERT(valid(row1));
    return m_rows.at(row1 - 1);
}

void WatchListModel::appendRow(const WatchRow& row)
{
    const int r = rowCount();
    beginInsertRows({}, r, r);
    m_rows.append(row);
    endInsertRows();
    if (m_keepSorted)
        resort();
}

void WatchListModel::setRows(QList<WatchRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_highlightRow = 0;
    endResetModel();
    if (m_keepSorted)
        resort();
}

void WatchListModel::removeRowAt(int row1)
{
    if (!valid(row1))
        return;
    beginRemoveRows({}, row1 - 1, row1 - 1);
    m_rows.removeAt(row1 - 1);
    endRemoveRows();
}

void WatchListModel::markReadFailed(int row1)
{
    if (!valid(row1))
        return;
    WatchRow failed = m_rows.at(row1 - 1);
    failed.markReadFailed();
    for (int c = 0; c < kColumnCount; ++c)
        setCell(row1, static_cast<Column>(c), failed.cells.at(static_cast<size_t>(c)));
}

void WatchListModel::clear()
{
    setRows({});
}

int WatchListModel::findLast(Column c, const QString& text) const
{
    for (int r = rowCount(); r >= 1; --r) {
        if (m_rows.at(r - 1)[c] == text)
            return r;
    }
    return 0;
}

int WatchListModel::findRowOfItem(const QString& item) const
{
    return findLast(Column::Item, item);
}

int WatchListModel::findUpdatingRow() const
{
    return findLast(Column::UpdateState, QString::fromLatin1(UpdateLetter::kUpdating));
}

int WatchListModel::findPendingRow() const
{
    return findLast(Column::UpdateState, QString::fromLatin1(UpdateLetter::kPending));
}

void WatchListModel::highlightRow(int i, quint32 highlightColour)
{
    m_highlightRow = valid(i) ? i : 0;
    m_highlightColor = highlightColour;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1), { Qt::BackgroundRole });
}

void WatchListModel::repaintFromFirst()
{
    if (rowCount() > 0)
        highlightRow(1, colorNumber(m_rows.first()[Column::Color]));
}

void WatchListModel::sortBy(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    m_sortHeaderColumn = column == columnIndex(Column::DateOrder) ? columnIndex(Column::EndTime) : column;
    resort();
    emit sortChanged();
}

void WatchListModel::sortByHeader(int headerColumn, Qt::SortOrder order)
{
    if (headerColumn < 0 || headerColumn >= kColumnCount)
        return;
    m_sortColumn = sortColumnForHeader(headerColumn);
    m_sortOrder = order;
    m_sortHeaderColumn = headerColumn;
    resort();
    emit sortChanged();
}

void WatchListModel::resort()
{
    const auto col = static_cast<size_t>(m_sortColumn);
    QList<int> order(rowCount());
    std::iota(order.begin(), order.end(), 0);
    // Stable both ways: equal texts keep their present order in either direction.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int cmp = compareCells(m_sortColumn, m_rows.at(a).cells.at(col), m_rows.at(b).cells.at(col));
        return m_sortOrder == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });
    bool moved = false;
    for (int r = 0; r < order.size(); ++r)
        moved = moved || order.at(r) != r;
    if (!moved)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(order.size());
    QList<WatchRow> sorted;
    sorted.reserve(order.size());
    for (int r = 0; r < order.size(); ++r) {
        newRowOf[order.at(r)] = r;
        sorted.append(std::move(m_rows[order.at(r)]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        if (old.isValid() && old.row() < newRowOf.size())
            to.append(index(newRowOf.at(old.row()), old.column()));
        else
            to.append(QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void WatchListModel::headerClicked(int k)
{
    if (k < 1 || k > kColumnCount)
        return;
    const Qt::SortOrder order = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortByHeader(k - 1, order);
    repaintFromFirst();
}

void WatchListModel::setKeepSorted(bool on)
{
    const bool turnedOn = on && !m_keepSorted;
    m_keepSorted = on;
    if (turnedOn)
        resort();
}

} // namespace quillet
