#include "shell/SideWindows.h"

#include "bidding/BidJournal.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "bidding/ui/BiddingController.h"
#include "common/ProgramState.h"
#include "retrieval/StoredSiteAddresses.h"
#include "search/ResultHarvester.h"
#include "search/ui/SearchWindow.h"
#include "shell/BackgroundTransfers.h"
#include "shell/MainWindow.h"
#include "watchlist/AddItem.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

SideWindows::SideWindows(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
{
}

SideWindows::~SideWindows() = default;

void SideWindows::showSearch()
{
    if (!m_search) {
        m_search = std::make_unique<SearchWindow>(m_parts.store, m_parts.state);
        m_search->runAgent = [this](const QString& url) { runSearchAgent(url); };
    }
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
}

void SideWindows::showBidHistory()
{
    if (!m_bidHistory) {
        m_bidHistory = std::make_unique<BidHistoryWindow>(m_parts.model, BidJournal::defaultPath());
        connect(m_bidHistory.get(), &BidHistoryWindow::openItemRequested, this, &SideWindows::openItemOfHistory);
        // A run's line shows as soon as it is written.
        if (m_bidding)
            connect(m_bidding, &BiddingController::bidRecorded, m_bidHistory.get(), [this] {
                if (m_bidHistory->isVisible())
                    m_bidHistory->refresh();
            });
    }
    // Showing it reads the journal.
    m_bidHistory->show();
    m_bidHistory->raise();
    m_bidHistory->activateWindow();
}

void SideWindows::closeAll()
{
    if (m_search)
        m_search->close();
    if (m_bidHistory)
        m_bidHistory->close();
}

// The item's row in the main window, selected and in sight; nothing for an
// item no longer watched.
void SideWindows::openItemOfHistory(const QString& item)
{
    const int row = m_parts.model.findRowOfItem(item);
    if (row == 0)
        return;
    m_parts.window.showMainWindow();
    m_parts.window.selectRow(row);
}

void SideWindows::runSearchAgent(const QString& url)
{
    if (!m_transfers)
        return;
    harvestSearchResults(m_transfers->searchTransfer(), url, storedSiteAddresses(m_parts.store).item(),
        m_parts.state.agentItemCount, [this](const QString& number, const QString& title, const QString& price) {
            addItem(m_parts.model, m_parts.saver, number, title, price);
        });
}

} // namespace quillet
