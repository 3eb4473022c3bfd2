/*
 * Builds the item window and keeps it in step with the watch-list model and the site's bid
 * history. The constructor lays out the labels, chart and bid list, connects the model's signals,
 * shows the row once and starts a history read. followRow refreshes the labels and chart from the
 * item's row, which is found again by item number each time. rowsChanged also starts
 * readBidHistory when the Bids cell differs from the one last recorded. HttpTransfer results go to
 * historyArrived, which fills m_bids, redraws, and starts a read that was queued meanwhile.
 */
#include "bidding/ui/ItemWindow.h"

#include "common/DateText.h"
#include "site/SiteAddresses.h"
#include "watchlist/WatchListModel.h"
#include "widgets/PriceStepChart.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillet {

namespace {

// Plain text, selectable, and named for lookup by object name.
QLabel* fieldLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A refresh on every model change sets only fields whose text differs.
void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

ItemWindow::ItemWindow(Sources sources, const QString& item, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_sources(std::move(sources))
    , m_item(item)
    , m_transfer(m_sources.session)
{
    setObjectName(QStringLiteral("frmItem"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 560);

    m_title = fieldLabel("lblItemTitle");
    m_title->setWordWrap(true);
    m_price = fieldLabel("lblItemPrice");
    m_bidCountLabel = fieldLabel("lblItemBids");
    m_end = fieldLabel("lblItemEnd");
    m_highBidder = fieldLabel("lblItemHighBidder");
    m_maximum = fieldLabel("lblItemMaximum");
    m_group = fieldLabel("lblItemGroup");
    m_status = fieldLabel("lblItemHistoryStatus");

    auto* fields = new QFormLayout;
    // Selectable by mouse, so they take focus by a click: each has a name.
    auto addField = [fields](const QString& caption, const QString& name, QLabel* label) {
        label->setAccessibleName(name);
        fields->addRow(caption, label);
    };
    addField(tr("Title:"), tr("Title"), m_title);
    addField(tr("Price:"), tr("Price"), m_price);
    addField(tr("Bids:"), tr("Bids"), m_bidCountLabel);
    addField(tr("Ends:"), tr("Ends"), m_end);
    addField(tr("High bidder:"), tr("High bidder"), m_highBidder);
    addField(tr("Your maximum:"), tr("Your maximum"), m_maximum);
    addField(tr("Group:"), tr("Group"), m_group);
    m_status->setAccessibleName(tr("Bid history status"));

    m_chart = new PriceStepChart;
    m_chart->setObjectName(QStringLiteral("chartItemPrice"));
    m_chart->setAccessibleName(tr("Price over time"));

    m_bidList = new QTreeWidget;
    m_bidList->setObjectName(QStringLiteral("lstItemBids"));
    m_bidList->setAccessibleName(tr("Bids on this item"));
    m_bidList->setRootIsDecorated(false);
    m_bidList->setUniformRowHeights(true);
    m_bidList->setAllColumnsShowFocus(true);
    m_bidList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bidList->setHeaderLabels({ tr("Bidder"), tr("Amount"), tr("Time"), tr("Note") });
    m_bidList->setColumnWidth(Bidder, 160);
    m_bidList->setColumnWidth(Amount, 100);
    m_bidList->setColumnWidth(Time, 170);
    m_bidList->header()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(fields);
    layout->addWidget(m_chart, 3);
    layout->addWidget(m_status);
    layout->addWidget(m_bidList, 2);

    // Every data change reaches rowsChanged, which ignores those that do not cover this item's
    // row.
    connect(&m_sources.model, &QAbstractItemModel::dataChanged, this, &ItemWindow::rowsChanged);
    // Rows move or go away: find the item's row again.
    connect(&m_sources.model, &QAbstractItemModel::layoutChanged, this, &ItemWindow::followRow);
    connect(&m_sources.model, &QAbstractItemModel::rowsRemoved, this, &ItemWindow::followRow);
    connect(&m_sources.model, &QAbstractItemModel::rowsInserted, this, &ItemWindow::followRow);
    connect(&m_sources.model, &QAbstractItemModel::modelReset, this, &ItemWindow::followRow);

    // Read before followRow so that the first chart already shows the program's last bid.
    m_programBid = ItemChart::lastProgramBid(m_sources.journalPath, m_item);
    followRow();
    // findRowOfItem gives a 1-based row with 0 for none; m_bidCount records the Bids cell the
    // first history read is for.
    m_bidCount = m_sources.model.findRowOfItem(m_item) > 0
        ? m_sources.model.cell(m_sources.model.findRowOfItem(m_item), Column::Bids)
        : QString();
    readBidHistory();
}

const PriceChart& ItemWindow::chart() const
{
    return m_chart->chart();
}

std::optional<qint64> ItemWindow::maximumCents() const
{
    const int row = m_sources.model.findRowOfItem(m_item);
    // The item is no longer in the list.
    if (row == 0)
        return std::nullopt;
    const std::optional<qint64> cents = m_sources.model.row(row).maxBid().cents();
    // "W: 0" is no maximum.
    return cents && *cents > 0 ? cents : std::nullopt;
}

void ItemWindow::followRow()
{
    const WatchListModel& model = m_sources.model;
    const int row = model.findRowOfItem(m_item);
    const QString unknown = QStringLiteral("?");
    // The row is gone: fields show "?" and the chart is drawn without an end reading.
    if (row == 0) {
        setWindowTitle(tr("Item %1").arg(m_item));
        setTextIfChanged(m_title, tr("(no longer in the watch list)"));
        for (QLabel* label : { m_price, m_bidCountLabel, m_end, m_highBidder, m_maximum, m_group })
            setTextIfChanged(label, unknown);
        drawChart();
        return;
    }
    const WatchRow& r = model.row(row);
    setWindowTitle(tr("Item %1 - %2").arg(m_item, r.textCell(Column::Title)));
    setTextIfChanged(m_title, r.textCell(Column::Title));
    setTextIfChanged(m_price, r.textCell(Column::Price));
    setTextIfChanged(m_bidCountLabel, r.textCell(Column::Bids));
    setTextIfChanged(m_end, tr("%1 (%2)").arg(r.textCell(Column::EndTime), model.shownEnds(row)));
    setTextIfChanged(m_highBidder, r.textCell(Column::HighBidder));
    const MaxBid& maxBid = r.maxBid();
    // A maximum is shown only when maximumCents is positive; a row with "W: 0" shows "none
    // (watching)".
    setTextIfChanged(m_maximum, maximumCents() ? maxBid.amount() : tr("none (watching)"));
    setTextIfChanged(m_group, r.textCell(Column::Group).isEmpty() ? tr("none") : r.textCell(Column::Group));
    drawChart();
}

void ItemWindow::rowsChanged(const QModelIndex& first, const QModelIndex& last)
{
    const int row = m_sources.model.findRowOfItem(m_item);
    // Model indexes are 0-based and rows 1-based: an item in row 3 is index 2, and is handled only
    // when first.row() ≤ 2 ≤ last.row().
    if (row == 0 || row - 1 < first.row() || row - 1 > last.row())
        return;
    followRow();
    // A read of the item page that changed the number of bids: the history
    // has new lines.
    const QString bids = m_sources.model.cell(row, Column::Bids);
    if (bids != m_bidCount) {
        m_bidCount = bids;
        readBidHistory();
    }
}

void ItemWindow::readBidHistory()
{
    // One flag for any number of calls: several requests during a read end in a single read after
    // it.
    if (m_transfer.busy()) {
        m_readAgain = true;
        return;
    }
    const QString address = bidHistoryAddress(m_sources.itemPageUrl(m_item));
    // bidHistoryAddress gives nothing for an address that is not the site's, and nothing is read.
    if (address.isEmpty()) {
        m_status->setText(tr("The bid history has no address: the item page address is not the site's."));
        return;
    }
    m_status->setText(tr("Reading the bid history…"));
    // The callback captures this; m_transfer is the last member, so it is destroyed before the
    // widgets it touches.
    m_transfer.start(address, [this](const HttpTransfer::Result& result) { historyArrived(result); });
}

void ItemWindow::historyArrived(const HttpTransfer::Result& result)
{
    // The window is closing: nothing more to show.
    if (result.cancelled)
        return;
    // Counts failed and non-history answers too; only cancelled ones are left out.
    ++m_historyReads;
    bool ok = false;
    if (!result.ok) {
        m_status->setText(tr("The bid history could not be read: %1").arg(result.error));
    } else if (const BidHistory page = readBidHistoryPage(result.text()); !page.isBidHistoryPage) {
        m_status->setText(tr("The site did not answer with a bid history page."));
    } else {
        ok = true;
        // Only a real history page replaces the bids; after an error the old list and chart stay.
        m_bids = page.bids;
        // A bid run may have ended since the last read.
        m_programBid = ItemChart::lastProgramBid(m_sources.journalPath, m_item);
        m_status->setText(tr("Bid history read at %1: %n bid(s).", nullptr, int(m_bids.size()))
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"))));
        showBids();
        drawChart();
    }
    // Sent for every answer that was not cancelled, before any queued read starts.
    emit bidHistoryRead(ok);
    if (m_readAgain) {
        m_readAgain = false;
        readBidHistory();
    }
}

void ItemWindow::drawChart()
{
    const int row = m_sources.model.findRowOfItem(m_item);
    // The end reading is used only while the row is still in the list.
    const std::optional<qint64> end = row > 0 ? m_sources.model.endReading(row) : std::nullopt;
    // With no ownBidder source, an empty name is passed to the chart.
    const QString own = m_sources.ownBidder ? m_sources.ownBidder() : QString();
    m_chart->setChart(ItemChart::chartOf(m_bids, maximumCents(), m_programBid, own, end));
}

void ItemWindow::showBids()
{
    m_bidList->clear();
    QList<QTreeWidgetItem*> lines;
    // Newest first, as the site lists them.
    for (auto it = m_bids.crbegin(); it != m_bids.crend(); ++it) {
        auto* line = new QTreeWidgetItem;
        line->setText(Bidder, it->bidder);
        line->setText(Amount, it->amountText);
        // A bid time that could not be read shows "(unreadable)" in place of a date.
        line->setText(Time, it->time.isValid() ? DateText::toCellText(it->time) : tr("(unreadable)"));
        if (it->retracted)
            line->setText(Note, tr("retracted"));
        lines.append(line);
    }
    // All lines are added in one call after clear() has deleted the old ones.
    m_bidList->addTopLevelItems(lines);
}

} // namespace quillet
