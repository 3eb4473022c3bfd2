#pragma once
// The search window and the bid history window: each created on first use,
// shown and raised on every request, and closed on the way out.
#include <QObject>
#include <memory>

namespace quillet {

class BackgroundTransfers;
class BiddingController;
class BidHistoryWindow;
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
    void closeAll();
    // The bid history window; null until it is first opened.
    BidHistoryWindow* bidHistory() { return m_bidHistory.get(); }

private:
    void openItemOfHistory(const QString& item);
    void runSearchAgent(const QString& url);

    Parts m_parts;
    BackgroundTransfers* m_transfers = nullptr;
    BiddingController* m_bidding = nullptr;
    std::unique_ptr<SearchWindow> m_search;
    std::unique_ptr<BidHistoryWindow> m_bidHistory;
};

} // namespace quillet
