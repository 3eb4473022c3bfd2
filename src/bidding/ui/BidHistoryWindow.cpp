/*
 * Shows the bid journal as a list under a summary line from JournalHistory::summarize, and writes
 * the same journal to CSV. The list's title comes from the watch list where the item still has a
 * row. List and summary are rebuilt from the journal file each time the window is shown. Export
 * reads the file again on its own and does not use the list. A double click emits the line's item
 * number, and Escape closes the window.
 */
#include "bidding/ui/BidHistoryWindow.h"

#include "bidding/AuctionEndResult.h"
#include "bidding/BidHistory.h"
#include "common/DateText.h"
#include "common/PlainToolTip.h"
#include "common/ShownWords.h"
#include "watchlist/WatchListModel.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSaveFile>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillet {

BidHistoryWindow::BidHistoryWindow(const WatchListModel& model, const QString& journalPath, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_model(model)
    , m_journalPath(journalPath)
{
    setObjectName(QStringLiteral("frmBidHistory"));
    setWindowTitle(tr("Bid History"));
    resize(960, 320);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lstBids"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({ tr("Local Time"), tr("Item #"), tr("Title"), tr("Amount"), tr("Mode"), tr("Outcome"),
        tr("Result"), tr("Final Price"), tr("Your Maximum"), tr("Placed Before The End"), tr("Site Answer") });
    m_list->header()->setStretchLastSection(true);
    // Each column before Answer has a fixed width. Answer is the last column and stretches to fill
    // the rest, so the loop stops at it and the ten widths cover the others.
    const int widths[] = { 150, 100, 160, 70, 70, 200, 110, 90, 90, 90 };
    for (int c = 0; c < Answer; ++c)
        m_list->setColumnWidth(c, widths[c]);

    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("lblBidSummary"));
    m_summary->setTextFormat(Qt::PlainText);

    // Set as the layout's menu bar, so it sits above the summary and the list rather than in one
    // of the layout's rows.
    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("mnuBidHistoryBar"));
    menus->setAccessibleName(tr("Bid History menu"));
    QMenu* file = menus->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuBidHistoryFile"));
    QAction* exportAction = file->addAction(tr("&Export…"));
    exportAction->setObjectName(QStringLiteral("mnuExport"));
    connect(exportAction, &QAction::triggered, this, &BidHistoryWindow::exportChosen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setMenuBar(menus);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);

    m_list->setAccessibleName(tr("Bid history"));
    // Escape closes the window, as it closes the dialogs.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Emits the text of the line's Item column. Opening the row is left to whatever is connected
    // to the signal.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* line) { emit openItemRequested(line->text(Item)); });
}

void BidHistoryWindow::refresh()
{
    // Cleared first so every refresh rebuilds from the journal. The lines are gathered and added
    // to the view in one call at the end.
    m_list->clear();
    QList<QTreeWidgetItem*> lines;
    const QList<BidHistoryEntry> entries = JournalHistory::read(m_journalPath);
    // The current local time is the point the summary counts back from.
    const BidHistorySummary sum = JournalHistory::summarize(entries, QDateTime::currentDateTime());
    QString summaryText
        = tr("Last 30 days: %1 won, %2 lost, %3 not placed").arg(sum.won).arg(sum.lost).arg(sum.notPlaced);
    // The median and the spent-on-wins parts are added only when the summary has them: no median,
    // or an empty total, leaves that part out.
    if (sum.medianSecondsBeforeEnd)
        summaryText += tr(" · median %1 s before the end").arg(*sum.medianSecondsBeforeEnd, 0, 'f', 1);
    if (!sum.spentOnWins.isEmpty())
        summaryText += tr(" · spent on wins: %1").arg(sum.spentOnWins);
    m_summary->setText(summaryText);
    for (const BidHistoryEntry& entry : entries) {
        // findRowOfItem gives a 1-based row, so anything below 1 means the item has no row in the
        // watch list and its Title stays empty.
        const int row = m_model.findRowOfItem(entry.item);
        auto* line = new QTreeWidgetItem;
        // An entry without a valid local time shows an empty cell rather than a formatted invalid
        // date.
        line->setText(LocalTime, entry.localTime.isValid() ? DateText::toCellText(entry.localTime) : QString());
        line->setText(Item, entry.item);
        line->setText(Title, row > 0 ? m_model.cell(row, Column::Title) : QString());
        line->setText(Amount, entry.amount);
        line->setText(Mode, entry.modeWords());
        line->setText(Outcome, entry.outcomeWords());
        line->setText(Answer, entry.answer);
        // Result, final price, maximum and timing are filled only for entries that carry an
        // auction end. The maximum is shown in the final price's currency.
        if (const std::optional<AuctionEnd>& end = entry.end) {
            line->setText(Result, entry.resultShort());
            line->setText(FinalPrice, end->finalPrice);
            line->setText(YourMaximum, amountInCurrencyOf(entry.amount, end->finalPrice));
            // Milliseconds shown as seconds with one decimal: 1500 gives "1.5 s". The cell stays
            // empty when the end has no timing.
            if (end->placedBeforeEndMs)
                line->setText(PlacedBeforeEnd, tr("%1 s").arg(double(*end->placedBeforeEndMs) / 1000.0, 0, 'f', 1));
            line->setToolTip(Result, plainToolTip(entry.outcomeWords()));
        }
        // Why nothing reached the site, where the journal says so.
        if (!entry.reason.isEmpty())
            line->setToolTip(Outcome, plainToolTip(shownWords(entry.reason)));
        lines.append(line);
    }
    m_list->addTopLevelItems(lines);
}

bool BidHistoryWindow::exportTo(const QString& path, QString* error)
{
    // Reads the journal again rather than the shown list, looking up titles the same way refresh
    // does.
    const QByteArray csv = JournalHistory::toCsv(JournalHistory::read(m_journalPath), [this](const QString& item) {
        const int row = m_model.findRowOfItem(item);
        return row > 0 ? m_model.cell(row, Column::Title) : QString();
    });
    // QSaveFile writes to a temporary file, and only commit puts it at path. A failed open, a
    // short write or a failed commit leaves any earlier file there as it was, and errorString
    // gives the reason.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void BidHistoryWindow::exportChosen()
{
    // Suggests bid-history.csv in the home folder. An empty path means the dialog was cancelled,
    // and nothing is written.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export Bid History"), QDir::homePath() + QStringLiteral("/bid-history.csv"), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportTo(path, &error))
        QMessageBox::warning(this, tr("Export Bid History"),
            tr("The bid history could not be written to %1: %2").arg(QDir::toNativeSeparators(path), error));
}

// Refreshed on every show, so a window reopened later includes bids journaled since it was last
// shown.
void BidHistoryWindow::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

} // namespace quillet
