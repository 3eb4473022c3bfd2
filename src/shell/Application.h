#pragma once
// The program's life: start-up in its fixed order, the wiring of the windows'
// commands to the features, and the one way out (list saved once).
#include "bidding/ui/SignInRenewal.h"
#include "common/ProgramState.h"
#include "store/Preferences.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;
class QWebEngineProfile;

namespace quillet {

class BackgroundTransfers;
class BidHistoryWindow;
class SearchWindow;
class DeferredWork;
class SignInRenewal;
class BrowserOnDemand;
class BrowserSettingsWarning;
class SetupDialog;
class BiddingController;
class TrayIcon;
class VersionCheck;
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
class SingleInstance;
class UnixSignals;
class WatchListModel;

class Application final : public QObject {
    Q_OBJECT
public:
    // Opens the user's own store, or works on the one given (opened earlier in the run).
    Application();
    explicit Application(std::unique_ptr<SettingsStore> store);
    ~Application() override;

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
    QTimer& delayedExitTimer() { return m_delayedExitTimer; }
    // Long work the timers hand over (row reads; bid runs and sign-in renewals
    // once they land): it runs right after the handler returns, in order.
    DeferredWork& deferredWork() { return *m_deferredWork; }
    // The mini browser window (hidden until a bid run shows it) and the
    // sign-in renewal; both exist from start-up step 9 on.
    SignInRenewal* signInRenewal() { return m_signInRenewal.get(); }
    SettingsStore& store() { return *m_store; }
    // Created on first use; null before.
    SetupDialog* setupDialog() { return m_setupDialog.get(); }
    BrowserSettingsWarning* browserSettingsWarning() { return m_browserSettingsWarning.get(); }
    BiddingController* bidding() { return m_bidding.get(); }
    // The bid history window; null until it is first opened.
    BidHistoryWindow* bidHistoryWindow() { return m_bidHistory.get(); }

    // Seams for the dialogs that land with their own features: each opens its
    // window owned by `owner` and, for the modal ones, returns when it closes.
    std::function<void(QWidget* owner)> openSetupDialog;
    std::function<void()> showSearchWindow;
    std::function<void(QWidget* owner, int row)> openBidDialog;
    // Signs in to the site again through the embedded browser; returns at once.
    std::function<void()> renewSignIn;
    // One pass of the snipe scheduler, the second step of every two-second
    // tick. It must not wait: a bid run it starts runs after the tick returns
    // (BiddingController), a clock measurement it asks for on deferredWork().
    std::function<void()> snipeCheck;

private:
    void checkBrowserSettings();
    void showSetupDialog(QWidget* owner);
    void createVersionCheck();
    void readPreferences();
    void applyListLayout();
    void tellStoreProblems();
    void saveListLayout();
    void applyInterval(const QString& text);
    void wireCommands();
    void wireTray();
    void askForSetupIfNeeded();
    void createBackgroundWork();
    void resynchroniseClock();
    bool exitConfirmed();
    void saveListNow();
    void exitProgram();
    void delayedExit();
    void endProgram();
    void createBrowserWindow();
    void closeBrowserWindow();
    QString itemPageUrl(const QString& item) const;
    void showSearch();
    void showBidHistory();
    void openItemOfHistory(const QString& item);
    void runSearchAgent(const QString& url);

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
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<UnixSignals> m_signals;
    std::unique_ptr<SearchWindow> m_search; // created on first use
    std::unique_ptr<BidHistoryWindow> m_bidHistory; // created on first use
    std::unique_ptr<DeferredWork> m_deferredWork;
    std::unique_ptr<ListSaving> m_saving; // the list's one way to the store
    std::unique_ptr<ListCommands> m_commands;
    // Runs and the renewal hold pages of its profile: they go first (destructor).
    std::unique_ptr<BrowserOnDemand> m_browser;
    std::unique_ptr<SignInRenewal> m_signInRenewal;
    std::unique_ptr<SetupDialog> m_setupDialog;
    std::unique_ptr<BrowserSettingsWarning> m_browserSettingsWarning;
    std::unique_ptr<VersionCheck> m_versionCheck;
    // Keeps the computer awake while bids are under way or due within the hour.
    std::unique_ptr<LoginManagerInhibitor> m_inhibitor;
    std::unique_ptr<StayAwake> m_stayAwake;
    std::unique_ptr<ProgramBeat> m_beat;
    std::unique_ptr<ColourTick> m_colourTick;
    QTimer m_delayedExitTimer;
    SignInRenewal::Context m_signInRenewalContext;
    QByteArray m_keptGeometry;
    // The setup request comes once per showing of the main window.
    bool m_setupAskedThisShowing = false;
    bool m_startupDone = false;
    bool m_setupAskPending = false;
    bool m_ended = false;
    int m_startStatus = 0;
};

} // namespace quillet
