#pragma once
// The program's life: start-up in its fixed order, the wiring of the windows'
// commands to the features, and the one way out (list saved once).
#include "common/ProgramState.h"
#include "shell/BrowserSettingsRestart.h"
#include "store/Preferences.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QWidget;
class QWebEngineProfile;

namespace quillet {

class BackgroundTransfers;
class BidHistoryWindow;
class DeferredWork;
class SignInRenewal;
class BrowserWindowLife;
class SetupPrompt;
class SideWindows;
class BrowserSettingsWarning;
class SetupDialog;
class BiddingController;
class TrayIcon;
class NewVersionWatch;
class ItemUpdater;
class SiteClock;
class LoginManagerInhibitor;
class ProgramBeat;
class ColourTick;
class StayAwake;
class MainWindow;
class SettingsStore;
class ItemStoreMirror;
class ListSaving;
class ListCommands;
class OutsideRequests;
class WatchListModel;

class Application final : public QObject {
    Q_OBJECT
public:
    // Opens the user's own store, or works on the one given (opened earlier in the run).
    Application();
    explicit Application(std::unique_ptr<SettingsStore> store);
    ~Application() override;

    // The longest the first reading of the rows waits for the site clock's
    // first measurement (a time page that hangs would hold it for its timeout).
    static constexpr int kFirstReadWaitMs = 5000;

    // Runs start-up; false when this copy must end at once (another one runs).
    bool start(const QString& commandLine);
    // The exit status when start() ended the program (0, or 1 when it cannot run).
    int startStatus() const { return m_startStatus; }

    MainWindow& mainWindow() { return *m_mainWindow; }
    BackgroundTransfers& transfers() { return *m_transfers; }
    TrayIcon& tray() { return *m_tray; }
    WatchListModel& model() { return *m_model; }
    ProgramState& state() { return m_state; }
    SiteClock* siteClock() { return m_clock.get(); }
    ItemUpdater* updater() { return m_updater.get(); }
    // The two-second beat's timer (Timer1); there from start-up on.
    QTimer& tickTimer();
    // The colouring tick's timer (Timer2), from the window's creation on.
    QTimer& colourTimer();
    // Ends the program a second after the browser settings' correction (Timer3).
    QTimer& delayedExitTimer() { return m_settingsRestart->timer(); }
    // Long work the timers hand over (row reads; bid runs and sign-in renewals
    // once they land): it runs right after the handler returns, in order.
    DeferredWork& deferredWork() { return *m_deferredWork; }
    // The sign-in renewal; there once start-up has made the browser.
    SignInRenewal* signInRenewal();
    SettingsStore& store() { return *m_store; }
    // The setup dialog (created on first use) and the request to fill it in.
    SetupPrompt& setupPrompt() { return *m_setupPrompt; }
    BrowserSettingsWarning* browserSettingsWarning() { return m_settingsRestart->warning(); }
    BiddingController* bidding() { return m_bidding.get(); }
    // The search and bid history windows.
    SideWindows& sideWindows() { return *m_sideWindows; }

private:
    void wireCommands();
    void wireTray();
    void createBackgroundWork();
    void resynchroniseClock();
    void exitAsked();
    void exitProgram();
    void delayedExit();
    void endProgram();

    ProgramState m_state;
    Preferences m_prefs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<ItemStoreMirror> m_itemStore; // the watch list's part of the store
    std::unique_ptr<WatchListModel> m_model;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<BackgroundTransfers> m_transfers;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<SiteClock> m_clock;
    std::unique_ptr<ItemUpdater> m_updater;
    std::unique_ptr<BiddingController> m_bidding;
    std::unique_ptr<OutsideRequests> m_outside;
    std::unique_ptr<DeferredWork> m_deferredWork;
    std::unique_ptr<ListSaving> m_saving; // the list's one way to the store
    std::unique_ptr<ListCommands> m_commands;
    std::unique_ptr<SetupPrompt> m_setupPrompt;
    std::unique_ptr<SideWindows> m_sideWindows;
    // Runs and the renewal hold pages of its profile: they go first (destructor).
    std::unique_ptr<BrowserWindowLife> m_browserLife;
    std::unique_ptr<BrowserSettingsRestart> m_settingsRestart;
    std::unique_ptr<NewVersionWatch> m_versionWatch;
    // Keeps the computer awake while bids are under way or due within the hour.
    std::unique_ptr<LoginManagerInhibitor> m_inhibitor;
    std::unique_ptr<StayAwake> m_stayAwake;
    std::unique_ptr<ProgramBeat> m_beat;
    std::unique_ptr<ColourTick> m_colourTick;
    QByteArray m_keptGeometry;
    bool m_ended = false;
    int m_startStatus = 0;
};

} // namespace quillet
