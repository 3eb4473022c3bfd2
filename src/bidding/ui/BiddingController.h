#pragma once
// Ties sniping and bidding to the windows: the snipe check of the two-second
// tick, the bid runs (side by side, each on its own page), the bid dialog, the
// bid journal and its tray message.
#include "bidding/BidOutcome.h"
#include "bidding/ui/BiddingSurface.h"
#include "bidding/ui/PageBidRun.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace quillet {

class ArmedRereads;
class BidDialog;
class BidRunner;
class BidRuns;
class BrowserPage;
class PageTimeLeftCheck;
class SiteClock;
class SentBids;
class SnipeScheduler;
class WatchListModel;
struct ProgramState;

class BiddingController final : public QObject {
    Q_OBJECT
public:
    // The mini browser as the runs need it; filled in by the application.
    struct Browser {
        std::function<void()> show;
        std::function<void()> hide;
        std::function<bool()> visible;
        // Shows a run's page (null: the window's own page).
        std::function<void(BrowserPage*)> showPage;
        // The countdown of the run shown, in the window's status bar.
        std::function<void(const QString&)> showRunStatus;
        std::function<void()> keepOnTop;
        std::function<void()> purgeCache;
    };

    // resynchronise: starts a measurement of the site clock (the scheduler's
    // two-minute measurement); it returns at once.
    BiddingController(BiddingSurface surface, WatchListModel& model, ProgramState& state, SiteClock& clock,
        std::function<void()> resynchronise, QObject* parent = nullptr);
    ~BiddingController() override;

    // The browser and what the runs need of the site; the controller fills in
    // the clocks, the lead time and the rows.
    void setBrowser(Browser browser, BidRunContext context);

    // The snipe check of the two-second tick. Never waits: the runs it starts
    // go on by themselves.
    void checkSnipes();
    // Opens the bid dialog for the selected row, owned by owner; returns when it closes.
    void openBidDialog(QWidget* owner);
    // Closes the bid dialog when it is open (a run starting, the program ending).
    void closeBidDialog();
    // The program is ending: every run ends now and sends nothing more; a
    // snipe's row is armed again for the next start.
    void abandonRuns();
    // Runs in progress plus armed rows whose run would start within the next minute.
    int bidsUnderWayOrDue() const;

    SnipeScheduler& scheduler() { return *m_scheduler; }
    BidRuns& runs() { return *m_runs; }
    BidRunner* runner() { return m_runner.get(); }
    BidDialog* bidDialog() const { return m_dialog; }

    // bidrunning, the browser window's visibility and the last journal line.
    void addToStateReport(QJsonObject& report) const;

    // An item page was read (by the list's refresh): its time left checks the
    // site clock, and the read counts for the armed rows' reads as the end nears.
    void itemPageRead(const QString& item, const QString& timeLeftText, qint64 askedAtMs, qint64 receivedAtMs);
    // The notice in English, as it goes to the console; the tray shows it translated.
    static constexpr const char* kClockDisagreesNotice = QT_TRANSLATE_NOOP("quillet::BiddingController",
        "The site's official time page disagrees with the time left on its item pages by more than 5 seconds. "
        "Snipes are timed by the item pages' time left.");
    // The wall clock jumped (a suspend, a clock set): the item pages' readings
    // are stale; armed rows are read afresh.
    void clockJumped();
    // Milliseconds left of the rows counted by their item page, by item.
    QHash<QString, qint64> msLeftCountedByPage() const;
    // Runs the journal leaves unsettled (a stopped program's confirmation,
    // an answer not seen): the site's pages are read once the site clock has
    // first been measured, and what they show is journaled and told.
    // Runs whose bid the site took, written in the last days and still without
    // their auction's result, are followed to their result as well.
    void followSentBids(const QList<BidRecord>& unsettledRuns);
    static constexpr int kResultsFollowedDays = 7;

signals:
    // The list changed (the bid dialog's Submit, a run's end, rows of a won snipe group
    // back to watch): it is to be saved now.
    void listChanged();
    // A run has ended and its line is in the bid journal.
    void bidRecorded();

private:
    void post(std::function<void()> work);
    void record(const BidRecord& record);
    // A confirmation is about to leave: its line is on disk, and so is its row.
    void confirming(const BidRequest& request);
    std::optional<QDateTime> rowEnd(const QString& item) const;
    void checkAgainstItemPages();

    BiddingSurface m_surface;
    WatchListModel& m_model;
    ProgramState& m_state;
    SiteClock& m_clock;
    std::function<void()> m_resynchronise;
    Browser m_browser;
    std::unique_ptr<SnipeScheduler> m_scheduler;
    std::unique_ptr<BidRuns> m_runs;
    std::unique_ptr<BidRunner> m_runner;
    std::unique_ptr<SentBids> m_sentBids;
    BidDialog* m_dialog = nullptr;
    bool m_abandoning = false; // the program is ending: runs end untold
    std::unique_ptr<PageTimeLeftCheck> m_pageCheck;
    std::unique_ptr<ArmedRereads> m_rereads;
    int m_clockNotices = 0;
};

} // namespace quillet
