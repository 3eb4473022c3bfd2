#include "shell/WatchListView.h"

#include "common/DateText.h"
#include "watchlist/RowShade.h"
#include "watchlist/WatchListModel.h"
#include "watchlist/WatchRow.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace quillet {
namespace {

// The title column never shrinks below this when the window gets smaller.
constexpr int kTitleFloor = 80;

// Paints each row in its state colour as the palette lets it read. A
// selected row keeps its colour and shows a frame in the highlight colour
// instead of the highlight's fill; the item number carries the row's mark.
class RowShadeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Edge of the selection frame; the rows are this much taller on each side.
    static int frameWidth(const QFontMetrics& metrics) { return qMax(2, metrics.height() / 12); }
    static int markSize(const QFontMetrics& metrics) { return metrics.ascent(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state & QStyle::State_Selected)
            paintSelectionFrame(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rheight() += 2 * frameWidth(option.fontMetrics);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const RowShade shade = shadeOf(*option, index);
        if (!shade.background.isValid())
            return;
        option->backgroundBrush = shade.background;
        option->palette.setColor(QPalette::Text, shade.text);
        if (index.column() != columnIndex(Column::Item))
            return;
        const auto mark = static_cast<RowMark>(index.data(WatchListModel::RowMarkRole).toInt());
        if (mark == RowMark::None)
            return;
        const int size = markSize(option->fontMetrics);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(size, size);
        const qreal ratio = option->widget ? option->widget->devicePixelRatioF() : 1.0;
        option->icon = QIcon(markPicture(mark, shade, size, ratio));
    }

private:
    static RowShade shadeOf(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QVariant colour = index.data(Qt::BackgroundRole);
        if (!colour.canConvert<QColor>())
            return {};
        return rowShade(
            colour.value<QColor>(), option.palette.color(QPalette::Base), option.palette.color(QPalette::Text));
    }

    // A band in the highlight colour round the row, lined inside in the
    // row's text colour so it shows on any state colour.
    static void paintSelectionFrame(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const RowShade shade = shadeOf(option, index);
        const QColor line = shade.text.isValid() ? shade.text : option.palette.color(QPalette::Text);
        const QRect r = option.rect;
        const int w = frameWidth(option.fontMetrics);
        const bool first = option.viewItemPosition == QStyleOptionViewItem::Beginning
            || option.viewItemPosition == QStyleOptionViewItem::OnlyOne;
        const bool last = option.viewItemPosition == QStyleOptionViewItem::End
            || option.viewItemPosition == QStyleOptionViewItem::OnlyOne;
        const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
        painter->save();
        painter->fillRect(QRect(r.left(), r.top(), r.width(), w), highlight);
        painter->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), highlight);
        painter->fillRect(QRect(r.left(), r.top() + w, r.width(), 1), line);
        painter->fillRect(QRect(r.left(), r.bottom() - w, r.width(), 1), line);
        if (first) {
            painter->fillRect(QRect(r.left(), r.top(), w, r.height()), highlight);
            painter->fillRect(QRect(r.left() + w, r.top() + w, 1, r.height() - 2 * w), line);
        }
        if (last) {
            painter->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), highlight);
            painter->fillRect(QRect(r.right() - w, r.top() + w, 1, r.height() - 2 * w), line);
        }
        painter->restore();
    }

    // The mark in the row's text colour, which reads on the row's background:
    // a sight for a bid that waits, a "?" in a disc for a failed read.
    QPixmap markPicture(RowMark mark, const RowShade& shade, int size, qreal ratio) const
    {
        const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                                .arg(int(mark))
                                .arg(shade.text.rgba())
                                .arg(shade.background.rgba())
                                .arg(size)
                                .arg(ratio);
        if (const auto found = m_marks.constFind(key); found != m_marks.constEnd())
            return *found;
        QPixmap picture(QSize(size, size) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
        const qreal pen = qMax(1.5, size / 8.0);
        if (mark == RowMark::Armed) {
            p.setPen(QPen(shade.text, pen));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
            const QPointF c = box.center();
            p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.top() + size / 4.0));
            p.drawLine(QPointF(c.x(), box.bottom() - size / 4.0), QPointF(c.x(), box.bottom()));
            p.drawLine(QPointF(box.left(), c.y()), QPointF(box.left() + size / 4.0, c.y()));
            p.drawLine(QPointF(box.right() - size / 4.0, c.y()), QPointF(box.right(), c.y()));
            p.setBrush(shade.text);
            p.drawEllipse(c, pen, pen);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(shade.text);
            p.drawEllipse(box);
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(qMax(6, size * 3 / 4));
            p.setFont(font);
            p.setPen(shade.background);
            p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        }
        p.end();
        m_marks.insert(key, picture);
        return picture;
    }

    mutable QHash<QString, QPixmap> m_marks;
};

} // namespace

WatchListView::WatchListView(QWidget* parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("lstWatching"));
    setItemDelegate(new RowShadeDelegate(this));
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
    setToolTip(tr(
        "Double Click to go to item page. Tip: You can drag and drop here items from your ebay search result page."));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(16);
    // The model sorts itself; the header only shows which way.
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // A column the user widens or narrows takes its room from the title, or gives it back.
    connect(header(), &QHeaderView::sectionResized, this, [this](int logicalIndex) {
        if (logicalIndex != columnIndex(Column::Title) && isVisible())
            fitTitleColumn();
    });
    // The header's own menu shows and hides the columns the user may hide.
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = makeColumnMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(header()->viewport()->mapToGlobal(at));
    });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logicalIndex) {
        emit headerClicked(logicalIndex + 1);
        // The header turns its arrow on a click by itself, even when the
        // click was refused: it always shows what the model did.
        showSortIndicator();
    });
}

void WatchListView::setModel(QAbstractItemModel* model)
{
    QList<int> kept;
    if (this->model())
        kept = columnWidths();
    QTreeView::setModel(model);
    if (kept.isEmpty())
        applyColumnWidths();
    else
        setColumnWidths(kept);
    if (!model)
        return;
    // A reset of the model gives the header default sizes again: the user's
    // widths are taken before it and put back after it.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_widthsOverReset = columnWidths(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { setColumnWidths(m_widthsOverReset); });
    if (auto* watchList = qobject_cast<WatchListModel*>(model))
        connect(watchList, &WatchListModel::sortChanged, this, &WatchListView::showSortIndicator);
    showSortIndicator();
}

QStringList WatchListView::widestSamples(int column)
{
    switch (static_cast<Column>(column)) {
    case Column::Item:
        return { QStringLiteral("888888888888") };
    case Column::Bids:
        return { QStringLiteral("888") };
    case Column::Ends:
        return { QStringLiteral("23 hours 59 mins 59 secs") };
    case Column::Price:
    case Column::MyMaxBid:
        return { QStringLiteral("US $8,888.88") };
    case Column::EndTime: {
        // Widest day, month and hour in either half of the day.
        QStringList samples;
        for (int hour : { 10, 23 })
            samples << DateText::toCellText(QDateTime(QDate(2028, 12, 28), QTime(hour, 58, 58)));
        return samples;
    }
    default:
        return {};
    }
}

int WatchListView::naturalWidth(int column) const
{
    // Room the item delegate keeps around a cell's text, plus a little air.
    const int textMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    int width = quillet::columnWidth(column);
    // The item number shares its cell with the row's mark.
    const int mark = column == columnIndex(Column::Item) ? RowShadeDelegate::markSize(fontMetrics())
            + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) * 2
                                                         : 0;
    if (width > 0) {
        for (const QString& sample : widestSamples(column))
            width = qMax(width, fontMetrics().horizontalAdvance(sample) + textMargin + mark);
        width = qMax(width, header()->sectionSizeHint(column));
    }
    return width;
}

QList<int> WatchListView::defaultColumnWidths() const
{
    QList<int> widths;
    for (int c = 0; c < kColumnCount; ++c)
        widths.append(columnHideable(c) ? 0 : naturalWidth(c));
    return widths;
}

void WatchListView::applyColumnWidths()
{
    setColumnWidths(defaultColumnWidths());
}

QList<int> WatchListView::columnWidths() const
{
    QList<int> widths;
    for (int c = 0; c < kColumnCount; ++c)
        widths.append(isColumnHidden(c) ? 0 : header()->sectionSize(c));
    return widths;
}

void WatchListView::setColumnWidths(const QList<int>& widths)
{
    if (widths.size() != kColumnCount)
        return;
    for (int c = 0; c < kColumnCount; ++c) {
        // The two data columns are never shown, whatever was kept.
        const bool hidden = quillet::columnWidth(c) == 0 || (columnHideable(c) && widths.at(c) == 0);
        setColumnHidden(c, hidden);
        if (!hidden)
            header()->resizeSection(c, qMax(widths.at(c), header()->minimumSectionSize()));
    }
    if (isVisible())
        fitTitleColumn();
}

void WatchListView::setColumnShown(int column, bool shown)
{
    if (column < 0 || column >= kColumnCount || !columnHideable(column) || isColumnHidden(column) != shown)
        return;
    setColumnHidden(column, !shown);
    if (shown)
        header()->resizeSection(column, naturalWidth(column));
    if (isVisible())
        fitTitleColumn();
}

QMenu* WatchListView::makeColumnMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("columnMenu"));
    for (int c = 0; c < kColumnCount; ++c) {
        if (!columnHideable(c))
            continue;
        QAction* action = menu->addAction(WatchListModel::shownHeaderText(c));
        action->setObjectName(QStringLiteral("showColumn") + headerText(c));
        action->setCheckable(true);
        action->setChecked(!isColumnHidden(c));
        connect(action, &QAction::toggled, this, [this, c](bool on) { setColumnShown(c, on); });
    }
    return menu;
}

int WatchListView::fullWidthHint() const
{
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < kColumnCount; ++c) {
        if (!isColumnHidden(c))
            width += header()->sectionSize(c);
    }
    return width;
}

void WatchListView::showSortIndicator()
{
    const auto* watchList = qobject_cast<const WatchListModel*>(model());
    if (watchList && watchList->sortHeaderColumn() >= 0)
        header()->setSortIndicator(watchList->sortHeaderColumn(), watchList->sortOrder());
    else
        header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void WatchListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    fitTitleColumn();
}

void WatchListView::fitTitleColumn()
{
    // The title column takes whatever room the other columns leave, so no
    // column ends up beyond the right edge however the window was resized.
    const int title = columnIndex(Column::Title);
    const int others = fullWidthHint() - header()->sectionSize(title);
    header()->resizeSection(title, qMax(kTitleFloor, width() - others));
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
