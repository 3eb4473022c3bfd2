#pragma once
// One bid on one watched auction at a time: prepares the browser, hands the
// placement to the embedded browser and records the outcome on the row of the
// item and in the bid journal. Runs wait for each other and for a sign-in
// renewal, so only one flow ever drives the browser.
#include "bidding/BidOutcome.h"
#include "common/Clock.h"

#include <QString>
#include <deque>
#include <functional>

namespace quillet {

class WatchListModel;

class BidRun final {
public:
    static constexpr auto kStartingStatus = " Starting Bid ...";
    static constexpr auto kEndedStatus = " Bid process Ended ";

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
        // Signs in when asked, counts down when sniping, confirms the bid.
        // Returns when done; waits keep serving events meanwhile.
        std::function<PlacementOutcome(const BidRequest&)> placeBid;
        std::function<qint32()> siteOffset;
        // The bid journal and the tray message.
        std::function<void(const BidRecord&)> record;
        // Runs the function after the current event handler has returned.
        std::function<void(std::function<void()>)> post;
        // Another flow holds the browser right now (a sign-in renewal), or
        // something a run must not be nested in (the site clock's download).
        std::function<bool()> otherFlowBusy;
        // The program has begun to end: nothing more starts.
        std::function<bool()> ending;
    };

    // bidRunning: the program-wide flag, set from the first step of a run to its end.
    BidRun(WatchListModel& model, bool& bidRunning, const Clock& clock, Hooks hooks);

    // Queues a run; it starts after the caller has returned, once the browser is free.
    void request(const BidRequest& request);
    // A run is in progress or waiting, or another flow holds the browser.
    bool browserInUse() const;
    // Call when another flow has let go of the browser: a waiting run may start.
    void browserFreed();
    int waitingRuns() const { return static_cast<int>(m_waiting.size()); }

    // The run itself; returns when the bid has been placed and recorded.
    void run(const BidRequest& request);

private:
    void startNext();
    void postStartNext();
    // Last row holding the item, 0 when it was removed meanwhile.
    int rowOfItem(const QString& item) const;

    WatchListModel& m_model;
    bool& m_bidRunning;
    const Clock& m_clock;
    Hooks m_hooks;
    std::deque<BidRequest> m_waiting;
};

} // namespace quillet
