#pragma once
// The item window: one watched (or once bid on) auction at a glance. Title,
// price, end, high bidder, the user's maximum and group from the list's row,
// and the site's bid history as a step chart over the list of bids. While the
// window is open it follows the row, and reads the bid history page again
// whenever a read of the item page changed the number of bids. Modeless, one
// per item.
#include "bidding/ItemChart.h"
#include "retrieval/HttpTransfer.h"

#include <QModelIndex>
#include <QWidget>
#include <functional>

class QLabel;
class QTreeWidget;

namespace quillet {

class NetworkSession;
class PriceStepChart;
class WatchListModel;

class ItemWindow final : public QWidget {
    Q_OBJECT
public:
    struct Sources {
        const WatchListModel& model;
        NetworkSession& session;
        QString journalPath;
        // The item page address of an item number (the site's addresses may change).
        std::function<QString(const QString& item)> itemPageUrl;
        // The user's name on the site, to find their bid in the history.
        std::function<QString()> ownBidder;
    };
    // The bid list's columns.
    enum BidColumn { Bidder, Amount, Time, Note };

    ItemWindow(Sources sources, const QString& item, QWidget* parent = nullptr);

    const QString& item() const { return m_item; }
    const PriceChart& chart() const;
    // The bids of the last bid history page read, as the page lists them.
    const QList<HistoryBid>& bids() const { return m_bids; }
    // Reads the bid history page again (asynchronous); a read under way is
    // followed by one more.
    void readBidHistory();
    // How many bid history pages have been read (well or not) since opening.
    int historyReads() const { return m_historyReads; }

signals:
    // A read of the bid history page ended; ok when it was one and was read.
    void bidHistoryRead(bool ok);

private:
    void followRow();
    void rowsChanged(const QModelIndex& first, const QModelIndex& last);
    void historyArrived(const HttpTransfer::Result& result);
    void drawChart();
    void showBids();
    std::optional<qint64> maximumCents() const;

    Sources m_sources;
    QString m_item;
    QString m_bidCount; // the row's Bids cell when the history was last asked for
    QList<HistoryBid> m_bids;
    std::optional<ItemChart::ProgramBid> m_programBid; // read at opening and with each history
    int m_historyReads = 0;
    bool m_readAgain = false;

    QLabel* m_title = nullptr;
    QLabel* m_price = nullptr;
    QLabel* m_bidCountLabel = nullptr;
    QLabel* m_end = nullptr;
    QLabel* m_highBidder = nullptr;
    QLabel* m_maximum = nullptr;
    QLabel* m_group = nullptr;
    QLabel* m_status = nullptr;
    PriceStepChart* m_chart = nullptr;
    QTreeWidget* m_bidList = nullptr;
    // Last, so that it ends first: its callback sees a window still whole.
    HttpTransfer m_transfer;
};

} // namespace quillet
