#include "bidding/ui/BidHistoryWindow.h"

#include "bidding/BidHistory.h"
#include "common/DateText.h"
#include "common/PlainToolTip.h"
#include "watchlist/WatchListModel.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillet {

BidHistoryWindow::BidHistoryWindow(const WatchListModel& model, const QString& journalPath, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_model(model)
    , m_journalPath(journalPath)
{
    setObjectName(QStringLiteral("frmBidHistory"));
    setWindowTitle(QStringLiteral("Bid History"));
    resize(960, 320);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lstBids"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({ QStringLiteral("Local Time"), QStringLiteral("Item #"), QStringLiteral("Title"),
        QStringLiteral("Amount"), QStringLiteral("Mode"), QStringLiteral("Outcome"), QStringLiteral("Site Answer") });
    m_list->header()->setStretchLastSection(true);
    const int widths[] = { 150, 100, 160, 70, 70, 200 };
    for (int c = 0; c < Answer; ++c)
        m_list->setColumnWidth(c, widths[c]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_list);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* line) { emit openItemRequested(line->text(Item)); });
}

void BidHistoryWindow::refresh()
{
    m_list->clear();
    QList<QTreeWidgetItem*> lines;
    for (const BidHistoryEntry& entry : JournalHistory::read(m_journalPath)) {
        const int row = m_model.findRowOfItem(entry.item);
        auto* line = new QTreeWidgetItem;
        line->setText(LocalTime, entry.localTime.isValid() ? DateText::toCellText(entry.localTime) : QString());
        line->setText(Item, entry.item);
        line->setText(Title, row > 0 ? m_model.cell(row, Column::Title) : QString());
        line->setText(Amount, entry.amount);
        line->setText(Mode, entry.modeWords());
        line->setText(Outcome, entry.outcomeWords());
        line->setText(Answer, entry.answer);
        // Why nothing reached the site, where the journal says so.
        if (!entry.reason.isEmpty())
            line->setToolTip(Outcome, plainToolTip(entry.reason));
        lines.append(line);
    }
    m_list->addTopLevelItems(lines);
}

void BidHistoryWindow::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

} // namespace quillet
