#include "shell/WatchListView.h"

#include "watchlist/WatchRow.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace quillet {

WatchListView::WatchListView(QWidget* parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("lstWatching"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // the model sorts itself on header clicks
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setToolTip(QStringLiteral(
        "Double Click to go to item page. Tip: You can drag and drop here items from your ebay search result page."));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(16);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int logicalIndex) { emit headerClicked(logicalIndex + 1); });
}

void WatchListView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    applyColumnWidths();
    // A reset of the model gives the header default sizes again.
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &WatchListView::applyColumnWidths);
}

void WatchListView::applyColumnWidths()
{
    for (int c = 0; c < kColumnCount; ++c) {
        const int width = quillet::columnWidth(c);
        header()->resizeSection(c, width);
        setColumnHidden(c, width == 0);
    }
}

int WatchListView::selectedRow() const
{
    if (!selectionModel())
        return 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void WatchListView::selectRow(int row1)
{
    if (!model() || row1 < 1 || row1 > model()->rowCount())
        return;
    const QModelIndex index = model()->index(row1 - 1, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void WatchListView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit openItemRequested();
        return;
    case Qt::Key_Delete:
        emit deleteKeyPressed();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void WatchListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit openItemRequested();
}

bool WatchListView::edit(const QModelIndex&, EditTrigger, QEvent*)
{
    return false; // in-place editing of rows is always refused
}

} // namespace quillet
