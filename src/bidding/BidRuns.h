#pragma once
// The bid runs in progress, one per item at most, each carried out by its own
// page and ending at its own time: prepares the browser, hands the placement
// over and records the outcome on the row of the item and in the bid journal.
// Runs overlap; nothing here waits.
#include "bidding/BidOutcome.h"
#include "common/Clock.h"

#include <QSet>
#include <QString>
#include <functional>

namespace quillet {

class WatchListModel;

class BidRuns final {
public:
    static constexpr auto kStartingStatus = QT_TRANSLATE_NOOP("StatusRow", " Starting Bid ...");
    static constexpr auto kEndedStatus = QT_TRANSLATE_NOOP("StatusRow", " Bid process Ended ");

    using Done = std::function<void(const PlacementOutcome&)>;

    struct Hooks {
        std::function<void(const QString&)> setBidStatus;
        // Drop the browser's cached site pages.
        std::function<void()> purgeCache;
        std::function<void()> closeBidDialog;
        // Let the main window go below other windows.
        std::function<void()> releaseOnTop;
        // The browser window is shown during runs ("Show Bro").
        std::function<bool()> showBrowserDuringRuns;
        std::function<void()> showBrowser;
        std::function<void()> hideBrowser;
        // Starts the placement and returns at once; done is called once, later.
        std::function<void(const BidRequest&, Done done)> placeBid;
        // Site time of a local time.
        std::function<QDateTime(const QDateTime& local)> siteTimeOf;
        // The bid journal and the tray message.
        std::function<void(const BidRecord&)> record;
        // Runs the function after the current event handler has returned.
        std::function<void(std::function<void()>)> post;
        // The program has begun to end: nothing more starts.
        std::function<bool()> ending;
        // The list changed (a run's end): keep it on disk now. May be empty.
        std::function<void()> saveList;
    };

    // bidRunning: the program-wide flag, set while at least one run is in progress.
    BidRuns(WatchListModel& model, bool& bidRunning, const Clock& clock, Hooks hooks);

    // Starts a run for the item right after the caller has returned; false when
    // the item already has one or the program is ending.
    bool request(const BidRequest& request);
    bool running(const QString& item) const { return m_items.contains(item); }
    int count() const { return static_cast<int>(m_items.size()); }

private:
    void start(const BidRequest& request);
    void finish(const BidRequest& request, const PlacementOutcome& outcome);
    BidRecord recordOf(const BidRequest& request, const PlacementOutcome& outcome, const QString& amount) const;
    // Last row holding the item, 0 when it was removed meanwhile.
    int rowOfItem(const QString& item) const;

    WatchListModel& m_model;
    bool& m_bidRunning;
    const Clock& m_clock;
    Hooks m_hooks;
    QSet<QString> m_items;
};

} // namespace quillet
