#pragma once
// The two-second beat of the running program (timer Timer1): the clock line,
// the snipe check, the time left, the tray tip, the stay-awake hold, the
// browser engine's warm-up and the row reads that are due, with the hold after
// a jump of the wall clock.
#include "clock/Heartbeat.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace quillet {

class BiddingController;
class BrowserOnDemand;
class ClockJumpHold;
class DeferredWork;
class ItemUpdater;
class MainWindow;
class PendingRowIndex;
class SiteClock;
class StayAwake;
class TrayIcon;
class WatchListModel;

class ProgramBeat final : public QObject, private Heartbeat::Steps {
    Q_OBJECT
public:
    struct Parts {
        MainWindow& window;
        WatchListModel& model;
        SiteClock& clock;
        BiddingController& bidding;
        TrayIcon& tray;
        StayAwake& stayAwake;
        BrowserOnDemand& browser;
        ItemUpdater& updater;
        DeferredWork& deferredWork;
    };

    // measure: starts a measurement of the site's clock.
    ProgramBeat(Parts parts, std::function<void()> measure, QObject* parent = nullptr);
    ~ProgramBeat() override;

    // The beats start once the site's clock was first measured.
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    QTimer& timer() { return m_timer; }
    // From now on a released hold checks no snipes.
    void programEnded() { m_ended = true; }

signals:
    // The wall clock jumped (asleep or set); a measurement was asked for.
    void clockJumped();

private:
    bool snipesMayRun() override;
    void showClock(const QDateTime& localNow) override;
    void checkSnipes() override;
    QDateTime siteNow(const QDateTime& localNow) override;
    void showTimeLeft(const QDateTime& siteNow) override;
    void showNextSnipe() override;
    void keepAwake() override;
    void warmUpBrowser() override;
    void markFinalReads(const QDateTime& siteNow) override;
    void readPendingRow() override;
    void readNextPendingRow();

    Parts m_parts;
    Heartbeat m_heart;
    std::unique_ptr<ClockJumpHold> m_jumpHold;
    std::unique_ptr<PendingRowIndex> m_pendingRows; // the rows the beat reads
    QTimer m_timer;
    bool m_ended = false;
    bool m_readSinceTrim = false; // rows were read since the heap was last trimmed
};

} // namespace quillet
