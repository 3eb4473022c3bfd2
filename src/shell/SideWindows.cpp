/*
 * Creates the search, bid history and item windows on first request and brings each one to the
 * front on every request. Unique pointers own the search and history windows. Item windows are
 * plain allocations kept in a hash keyed by item text through QPointer, and each window's
 * destroyed signal removes its own entry. The search agent's harvest runs only once useTransfers
 * has been called.
 */
#include "shell/SideWindows.h"

#include "bidding/BidJournal.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "bidding/ui/BiddingController.h"
#include "bidding/ui/ItemWindow.h"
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

SideWindows::~SideWindows()
{
    // Deleting one removes it from the table: work on a copy.
    const QHash<QString, QPointer<ItemWindow>> windows = std::exchange(m_itemWindows, {});
    for (const QPointer<ItemWindow>& window : windows)
        delete window.data();
}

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
    // The bidRecorded connection is made only when the history is created. If followBids comes
    // later, new lines do not appear live.
    if (!m_bidHistory) {
        m_bidHistory = std::make_unique<BidHistoryWindow>(m_parts.model, BidJournal::defaultPath());
        connect(m_bidHistory.get(), &BidHistoryWindow::openItemRequested, this, &SideWindows::showItemWindow);
        // A run's line shows as soon as it is written.
        if (m_bidding)
            connect(m_bidding, &BiddingController::bidRecorded, m_bidHistory.get(), [this] {
                // A hidden history is skipped, since showing it again reads the journal.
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
    // The loop runs over a copy because closing may delete a window, and its destroyed handler
    // then removes the entry from the table.
    const QHash<QString, QPointer<ItemWindow>> windows = m_itemWindows;
    for (const QPointer<ItemWindow>& window : windows)
        if (window)
            window->close();
}

ItemWindow* SideWindows::itemWindow(const QString& item) const
{
    return m_itemWindows.value(item).data();
}

void SideWindows::showItemWindow(const QString& item)
{
    // An empty item, or no transfers yet, opens nothing.
    if (item.isEmpty() || !m_transfers)
        return;
    // For a new item, operator[] inserts a null entry, and the next lines fill it with a new
    // window.
    QPointer<ItemWindow>& window = m_itemWindows[item];
    if (!window) {
        ItemWindow::Sources sources { m_parts.model, m_transfers->session(), BidJournal::defaultPath(),
            [this](const QString& number) { return storedSiteAddresses(m_parts.store).itemPageUrl(number); },
            [this] { return m_parts.state.userName; } };
        window = new ItemWindow(std::move(sources), item);
        // The item is captured by value so that its entry can still be found after the window is
        // gone.
        connect(window, &QObject::destroyed, this, [this, item] { m_itemWindows.remove(item); });
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void SideWindows::runSearchAgent(const QString& url)
{
    if (!m_transfers)
        return;
    // Each harvested number, title and price is passed to addItem together with the model and the
    // list saver.
    harvestSearchResults(m_transfers->searchTransfer(), url, storedSiteAddresses(m_parts.store).item(),
        m_parts.state.agentItemCount, [this](const QString& number, const QString& title, const QString& price) {
            addItem(m_parts.model, m_parts.saver, number, title, price);
        });
}

} // namespace quillet
