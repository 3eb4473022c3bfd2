#pragma once
// The search window, the bid history window and the item windows: each
// created on first use (an item window per item), shown and raised on every
// request, and closed on the way out.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

namespace quillet {

class BackgroundTransfers;
class BiddingController;
class BidHistoryWindow;
class ItemWindow;
class ListSaver;
class MainWindow;
class SearchWindow;
class SettingsStore;
class WatchListModel;
struct ProgramState;

class SideWindows final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        SettingsStore& store;
        ProgramState& state;
        WatchListModel& model;
        ListSaver& saver;
        MainWindow& window;
    };

    explicit SideWindows(Parts parts, QObject* parent = nullptr);
    ~SideWindows() override;

    // The search agent's harvest goes through these transfers (none yet: no harvest).
    void useTransfers(BackgroundTransfers& transfers) { m_transfers = &transfers; }
    // A run's line shows in an open history as soon as it is written.
    void followBids(BiddingController& bidding) { m_bidding = &bidding; }

    void showSearch();
    void showBidHistory();
    // The item's window, opened or raised; nothing before the transfers are given.
    void showItemWindow(const QString& item);
    // The item's open window; null when none is open.
    ItemWindow* itemWindow(const QString& item) const;
    void closeAll();
    // The bid history window; null until it is first opened.
    BidHistoryWindow* bidHistory() { return m_bidHistory.get(); }

private:
    void runSearchAgent(const QString& url);

    Parts m_parts;
    BackgroundTransfers* m_transfers = nullptr;
    BiddingController* m_bidding = nullptr;
    std::unique_ptr<SearchWindow> m_search;
    std::unique_ptr<BidHistoryWindow> m_bidHistory;
    // Each deletes itself when closed.
    QHash<QString, QPointer<ItemWindow>> m_itemWindows;
};

} // namespace quillet
