#pragma once
// Ties sniping and bidding to the windows: the snipe check of the two-second
// tick, the bid runs (one at a time, each after the handler that asked for it
// has returned), the bid dialog, the bid journal and its tray message.
#include "bidding/BidOutcome.h"

#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace quillet {

class BidDialog;
class BidRun;
class MainWindow;
class SiteClock;
class SnipeScheduler;
class TrayIcon;
class WatchListModel;
struct ProgramState;

class BiddingController final : public QObject {
    Q_OBJECT
public:
    // The embedded browser as the runs need it; filled in by the application.
    struct Browser {
        std::function<void()> show;
        std::function<void()> hide;
        std::function<bool()> visible;
        // Some flow (a sign-in renewal) drives the browser now.
        std::function<bool()> driven;
        std::function<PlacementOutcome(const QString& userName, const QString& password, const BidRequest&)> placeBid;
        std::function<void()> purgeCache;
    };

    // resynchronise: asks for the clock label's click after the tick has
    // returned, then bidRun().browserFreed(); clockMeasuring: the site clock's
    // download is under way (a run must not start inside it, or the offset it
    // reads afterwards would be late by the whole run).
    BiddingController(MainWindow& window, WatchListModel& model, ProgramState& state, SiteClock& clock, TrayIcon* tray,
        std::function<void()> resynchronise, std::function<bool()> clockMeasuring, QObject* parent = nullptr);
    ~BiddingController() override;

    void setBrowser(Browser browser) { m_browser = std::move(browser); }

    // The snipe check of the two-second tick. Never waits: a run it starts
    // (and a clock measurement it asks for) runs after the tick has returned.
    void checkSnipes();
    // Opens the bid dialog for the selected row, owned by owner; returns when it closes.
    void openBidDialog(QWidget* owner);
    // Closes the bid dialog when it is open (a run starting, the program ending).
    void closeBidDialog();

    SnipeScheduler& scheduler() { return *m_scheduler; }
    BidRun& bidRun() { return *m_run; }
    BidDialog* bidDialog() const { return m_dialog; }

    // bidrunning, the browser window's visibility and the last journal line.
    void addToStateReport(QJsonObject& report) const;

private:
    void post(std::function<void()> work);
    void record(const BidRecord& record);

    MainWindow& m_window;
    WatchListModel& m_model;
    ProgramState& m_state;
    SiteClock& m_clock;
    TrayIcon* m_tray;
    std::function<void()> m_resynchronise;
    std::function<bool()> m_clockMeasuring;
    Browser m_browser;
    std::unique_ptr<SnipeScheduler> m_scheduler;
    std::unique_ptr<BidRun> m_run;
    BidDialog* m_dialog = nullptr;
};

} // namespace quillet
