#include "shell/Application.h"

#include "bidding/BidJournal.h"
#include "bidding/InterruptedRuns.h"
#include "bidding/ui/BiddingController.h"
#include "bidding/ui/SignInRenewal.h"
#include "clock/SiteClock.h"
#include "common/AppPaths.h"
#include "common/Clock.h"
#include "common/DeferredWork.h"
#include "common/Lifecycle.h"
#include "retrieval/StoredSiteAddresses.h"
#include "shell/AboutBox.h"
#include "shell/BackgroundTransfers.h"
#include "shell/BiddingSurfaceOf.h"
#include "shell/BrowserSettingsRestart.h"
#include "shell/BrowserWindowLife.h"
#include "shell/ColourTick.h"
#include "shell/ListCommandBoxes.h"
#include "shell/ListSaving.h"
#include "shell/MainWindow.h"
#include "shell/NewVersionWatch.h"
#include "shell/OutsideRequests.h"
#include "shell/ProgramBeat.h"
#include "shell/SetupPrompt.h"
#include "shell/SideWindows.h"
#include "shell/StartUpNotices.h"
#include "shell/StateReport.h"
#include "shell/TrayIcon.h"
#include "shell/WindowLayout.h"
#include "shell/WindowPreferences.h"
#include "store/SettingsStore.h"
#include "upkeep/LoginManagerInhibitor.h"
#include "upkeep/StayAwake.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/ItemUpdater.h"
#include "watchlist/ListCommands.h"
#include "watchlist/WatchListModel.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QTimer>
#include <memory>

namespace quillet {

Application::Application()
    : Application(std::make_unique<SettingsStore>(AppPaths::storeFile()))
{
}

Application::Application(std::unique_ptr<SettingsStore> store)
    : m_store(std::move(store))
    , m_itemStore(std::make_unique<ItemStoreMirror>(*m_store))
    , m_model(std::make_unique<WatchListModel>())
    , m_deferredWork(std::make_unique<DeferredWork>())
    , m_saving(std::make_unique<ListSaving>(
          *m_store, *m_itemStore, *m_model, Clock::system(), [this] { return m_mainWindow.get(); }))
    , m_settingsRestart(std::make_unique<BrowserSettingsRestart>())
{
    connect(m_settingsRestart.get(), &BrowserSettingsRestart::exitDue, this, &Application::delayedExit);
}

// Runs and the renewal hold pages of the browser profile: they go before it.
Application::~Application()
{
    // The renewal leaves the runner's sign-in gate: it goes first.
    if (m_browserLife)
        m_browserLife->endRenewal();
    m_bidding.reset();
}

QTimer& Application::tickTimer()
{
    return m_beat->timer();
}

QTimer& Application::colourTimer()
{
    return m_colourTick->timer();
}

SignInRenewal* Application::signInRenewal()
{
    return m_browserLife ? m_browserLife->signInRenewal() : nullptr;
}

bool Application::start(const QString& commandLine)
{
    m_mainWindow = std::make_unique<MainWindow>(*m_model);
    m_colourTick = std::make_unique<ColourTick>(*m_model, m_state);
    connect(m_colourTick.get(), &ColourTick::measurementDue, this, &Application::resynchroniseClock);
    m_commands = std::make_unique<ListCommands>(*m_model, m_saving->saver(), *m_store);
    m_setupPrompt = std::make_unique<SetupPrompt>(*m_store, m_state, *m_mainWindow);
    // Colours follow the user's name.
    connect(m_setupPrompt.get(), &SetupPrompt::valuesSaved, m_colourTick.get(), &ColourTick::wake);
    m_sideWindows = std::make_unique<SideWindows>(
        SideWindows::Parts { *m_store, m_state, *m_model, m_saving->saver(), *m_mainWindow });
    wireCommands();

    // The embedded browser's settings first: unfavourable ones show their
    // warning without holding start-up.
    m_settingsRestart->check(*m_store);
    m_state.resyncTickCount = 0;
    m_state.bidRunning = false;
    // Settings before the list: the list's dates are read in the user's locale
    // and the window's switches show what was stored.
    m_prefs = showStoredPreferences(*m_store, m_state, *m_mainWindow);
    // The list comes sorted, and the window sized, as the user left them.
    m_itemStore->load(*m_model);
    m_saving->offerRecoveryCopy();
    // A run whose confirmation may have left is never armed again: the site tells what became of it.
    const QList<BidRecord> unsettledBids = BidJournal::unsettledRuns(BidJournal::defaultPath());
    rearmInterruptedRuns(*m_model, itemsMaybeSent(unsettledBids));
    m_keptGeometry = applyListLayout(*m_store, *m_mainWindow, *m_model);
    applyInterval(*m_store, m_state, m_mainWindow->interval());
    m_state.leadMinutes = leadMinutesFrom(m_prefs.minText);
    m_state.leadSeconds = leadSecondsFrom(m_prefs.secText);
    // A second copy has asked the running one for its main window; it ends,
    // saying so, through the close from the program.
    m_outside = std::make_unique<OutsideRequests>();
    if (const int status = m_outside->start(m_mainWindow.get()); status >= 0) {
        m_startStatus = status;
        m_mainWindow->closeFromProgram();
        return false;
    }
    connect(m_outside.get(), &OutsideRequests::showRequested, this, [this] {
        if (!m_ended)
            m_mainWindow->showMainWindow();
    });
    connect(m_outside.get(), &OutsideRequests::endRequested, this, [this] { m_mainWindow->closeFromProgram(); });
    connect(m_outside.get(), &OutsideRequests::reportRequested, this, [this] {
        QJsonObject extras;
        if (m_bidding)
            m_bidding->addToStateReport(extras);
        printStateReport(*m_mainWindow, *m_model, m_clock.get(), m_tray.get(), extras);
    });
    // The tray icon, the transfers and the work that runs in the background.
    m_transfers = std::make_unique<BackgroundTransfers>();
    m_tray = std::make_unique<TrayIcon>();
    // The browser and its window start at the first page they must show,
    // hidden unless a run shows them; its cookies feed the downloads' jar.
    m_browserLife = std::make_unique<BrowserWindowLife>(m_transfers->session().cookieJar(), *m_store, m_state);
    m_sideWindows->useTransfers(*m_transfers);
    createBackgroundWork();
    m_bidding->followSentBids(unsettledBids);
    m_versionWatch = std::make_unique<NewVersionWatch>(*m_transfers, *m_store, m_state, *m_deferredWork, *m_mainWindow);
    wireTray();
    const bool tray = m_tray->showIcon();
    m_mainWindow->setTrayAvailable(tray);
    // A panel that starts after the program: from then on the window goes
    // to the tray, and a window put away meanwhile is there already.
    connect(m_tray.get(), &TrayIcon::iconArrived, this, [this] {
        if (m_ended)
            return;
        m_mainWindow->setTrayAvailable(true);
        if (m_mainWindow->isMinimized())
            m_mainWindow->hide();
    });
    // A new user meets the setup dialog first, and the main window after it.
    const bool firstStart = m_store->created();
    if (firstStart)
        connect(m_setupPrompt.get(), &SetupPrompt::welcomeDone, this, [this] {
            if (!m_ended)
                m_mainWindow->showMainWindow();
        });
    // Without a notification area the window is the only way in.
    else if (commandLine.toLower() == QLatin1String("/show") || !tray)
        m_mainWindow->showMainWindow();
    m_transfers->autoUpdateTimer().start();
    // Start-up waits for no page: the site's clock, the new version check and
    // the first reading of every row (as "Update All" does) run from the event
    // loop. End times are compared with the site's clock, so the clock line,
    // the snipe check and the first reading start once its first measurement
    // has ended (measured or not). A time page that hangs holds the reading
    // back for kFirstReadWaitMs at most.
    auto firstReadStarted = std::make_shared<bool>(false);
    auto readEveryRow = [this, firstReadStarted] {
        if (*firstReadStarted || m_ended || Lifecycle::ending())
            return;
        *firstReadStarted = true;
        m_deferredWork->post(QStringLiteral("read every row"), [this] { m_updater->refreshRows(); });
    };
    connect(
        m_clock.get(), &SiteClock::synchronised, this,
        [this, readEveryRow] {
            if (m_ended || Lifecycle::ending())
                return;
            // The clock line at once, not at the beat's first tick.
            m_mainWindow->setSiteClockText(m_clock->clockText());
            m_beat->start();
            readEveryRow();
        },
        Qt::SingleShotConnection);
    QTimer::singleShot(kFirstReadWaitMs, this, readEveryRow);
    m_deferredWork->post(QStringLiteral("start-up clock"), [this] { resynchroniseClock(); });
    m_deferredWork->post(QStringLiteral("version check"), [this] { m_versionWatch->check(); });
    m_setupPrompt->startUpDone(firstStart);
    // A settings file that was moved aside or cannot be written is told once,
    // without holding up start-up.
    QTimer::singleShot(0, this, [this] { tellStoreProblems(*m_store, m_mainWindow.get()); });
    return true;
}

void Application::createBackgroundWork()
{
    MainWindow* w = m_mainWindow.get();
    m_clock = std::make_unique<SiteClock>(m_transfers->timePageTransfer());
    m_clock->setTimeBase(storedSiteAddresses(*m_store).time());
    connect(m_clock.get(), &SiteClock::statusChanged, w, &MainWindow::setClockStatus);
    connect(m_clock.get(), &SiteClock::clockLabelError, w, &MainWindow::setSiteClockText);

    ItemUpdater::Hooks hooks;
    hooks.setStatus = [w](const QString& text) { w->setUpdateStatus(text); };
    hooks.setBusy = [w](bool on) { w->setBusy(on); };
    hooks.setAutoRefreshEnabled = [this](bool on) {
        if (on)
            m_transfers->autoUpdateTimer().start();
        else
            m_transfers->autoUpdateTimer().stop();
        m_tray->updateItemsAction()->setEnabled(on);
    };
    hooks.pageUrlsForRefresh = [this] {
        return [addresses = storedSiteAddresses(*m_store)](const QString& item) { return addresses.itemPageUrl(item); };
    };
    hooks.renewSignIn = [this] { m_browserLife->renewSignIn(); };
    hooks.siteNow = [this] { return m_clock->siteNow(Clock::system().localNow()); };
    hooks.monotonicMs = [] { return Clock::system().monotonicMs(); };
    hooks.rowRead = [this](const QString& item, const QString& timeLeft, qint64 askedAtMs, qint64 receivedAtMs) {
        if (m_bidding)
            m_bidding->itemPageRead(item, timeLeft, askedAtMs, receivedAtMs);
    };
    m_updater = std::make_unique<ItemUpdater>(*m_model, m_transfers->itemPageTransfer(), m_state, std::move(hooks));
    m_colourTick->follow(*m_clock, *m_updater);

    // The automatic refresh waits for pages too: it runs after its tick returns.
    connect(&m_transfers->autoUpdateTimer(), &QTimer::timeout, this, [this] {
        const bool checked = m_mainWindow->autoUpdate();
        m_deferredWork->post(
            QStringLiteral("automatic refresh"), [this, checked] { m_updater->autoUpdateTick(checked); });
    });
    connect(w, &MainWindow::updateAllRequested, this, [this] { m_updater->refreshRows(); });
    connect(w, &MainWindow::clockLabelClicked, this, &Application::resynchroniseClock);

    // A measurement only starts here; runs follow its new offset when it ends.
    m_bidding = std::make_unique<BiddingController>(
        biddingSurface(*w, m_tray.get()), *m_model, m_state, *m_clock, [this] { resynchroniseClock(); });
    connect(m_clock.get(), &SiteClock::synchronised, w, &MainWindow::showSiteClockSettled);
    m_browserLife->serve(*m_bidding, m_transfers->session());
    m_sideWindows->followBids(*m_bidding);
    connect(m_browserLife->signInRenewal(), &SignInRenewal::statusText, w, &MainWindow::setBidStatus);
    // A snipe set in the dialog, or a run's end, is on disk at once.
    connect(m_bidding.get(), &BiddingController::listChanged, this, [this] {
        if (!m_ended)
            m_saving->save(); // the one save path: told once, tried again
    });
    m_inhibitor = std::make_unique<LoginManagerInhibitor>();
    m_stayAwake = std::make_unique<StayAwake>(
        *m_inhibitor, [this] { return double(m_state.leadMinutes) * 60 + double(m_state.leadSeconds); });
    m_beat = std::make_unique<ProgramBeat>(ProgramBeat::Parts { *w, *m_model, *m_clock, *m_bidding, *m_tray,
                                               *m_stayAwake, m_browserLife->browser(), *m_updater, *m_deferredWork },
        [this] { resynchroniseClock(); });
}

void Application::resynchroniseClock()
{
    if (!m_clock)
        return;
    // Red while a measurement runs; its end gives the label its usual colour again.
    m_clock->synchronise();
    if (m_clock->measuring())
        m_mainWindow->showSiteClockMeasuring();
}

void Application::wireCommands()
{
    MainWindow* w = m_mainWindow.get();
    connect(w, &MainWindow::endRequested, this, &Application::endProgram);
    connect(w, &MainWindow::exitRequested, this, &Application::exitAsked);
    wireListCommands(*w, *m_model, *m_commands);
    connect(w, &MainWindow::openItemRequested, this, [this](int row) {
        if (m_mainWindow->hasSelectedRow())
            openInBrowser(storedSiteAddresses(*m_store).itemPageUrl(m_model->cell(row, Column::Item)));
    });
    connect(w, &MainWindow::itemWindowRequested, this, [this](int row) {
        if (m_mainWindow->hasSelectedRow())
            m_sideWindows->showItemWindow(m_model->cell(row, Column::Item));
    });
    connect(w, &MainWindow::setupRequested, this, [this] {
        m_mainWindow->releaseOnTop();
        m_setupPrompt->open(m_mainWindow.get());
    });
    connect(w, &MainWindow::searchRequested, this, [this] {
        m_mainWindow->releaseOnTop();
        m_sideWindows->showSearch();
    });
    connect(w, &MainWindow::bidHistoryRequested, m_sideWindows.get(), &SideWindows::showBidHistory);
    connect(w, &MainWindow::aboutRequested, this,
        [this] { showAboutBox(m_mainWindow.get(), storedSiteAddresses(*m_store).vendor()); });
    connect(w, &MainWindow::bidSnipeRequested, this, [this] {
        if (!m_mainWindow->hasSelectedRow())
            return;
        m_mainWindow->releaseOnTop();
        m_bidding->openBidDialog(m_mainWindow.get());
    });
}

void Application::wireTray()
{
    TrayIcon* r = m_tray.get();
    connect(r, &TrayIcon::showMainWindowRequested, this, [this] { m_mainWindow->showMainWindow(); });
    connect(r, &TrayIcon::searchRequested, m_sideWindows.get(), &SideWindows::showSearch);
    connect(r, &TrayIcon::updateItemsRequested, this, [this] { m_updater->refreshRows(); });
    connect(r, &TrayIcon::bidHistoryRequested, m_sideWindows.get(), &SideWindows::showBidHistory);
    // The tray's "Exit" leaves the same way as the menu's.
    connect(r, &TrayIcon::exitRequested, this, &Application::exitAsked);
}

// Exit while a bid is under way, or a snipe due within a minute, asks first:
// ending now means no bid.
void Application::exitAsked()
{
    if (exitConfirmed(m_mainWindow.get(), m_bidding ? m_bidding->bidsUnderWayOrDue() : 0))
        exitProgram();
}

void Application::exitProgram()
{
    // A list the store would not take is not left behind without asking.
    if (!m_saving->exitAllowed())
        return;
    Lifecycle::beginEnding();
    // Transfers are cancelled first; the search window, bid dialog and browser
    // close here once they exist. The close from the program then saves the
    // list, closes the tray and ends.
    if (m_transfers)
        m_transfers->cancelAll();
    m_sideWindows->closeAll();
    if (m_bidding)
        m_bidding->closeBidDialog();
    if (m_browserLife)
        m_browserLife->close();
    m_mainWindow->closeFromProgram();
}

// One second after the browser settings were changed: the program ends so that
// the user can start it again with the new settings. The list is saved on the
// way out too, so no bid mode or refreshed row set since the last save is lost.
void Application::delayedExit()
{
    if (SetupDialog* dialog = m_setupPrompt->dialog())
        dialog->reject();
    exitProgram();
}

void Application::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_beat)
        m_beat->programEnded();
    m_setupPrompt->programEnded();
    // Runs end first: a snipe cut short is saved armed again.
    if (m_bidding)
        m_bidding->abandonRuns();
    const int status = m_saving->saveAtEnd();
    saveListLayout(*m_store, *m_mainWindow, *m_model, m_keptGeometry);
    Lifecycle::beginEnding();
    if (m_transfers) {
        // A signal or the session's end comes here directly: nothing may hang on.
        m_transfers->cancelAll();
        m_transfers->stopTimers();
    }
    if (m_tray)
        m_tray->removeIcon();
    if (m_inhibitor)
        m_inhibitor->release();
    if (m_browserLife)
        m_browserLife->close();
    if (m_beat)
        m_beat->stop();
    m_colourTick->timer().stop();
    m_mainWindow->hide();
    // Every nested wait returns when the application exits.
    QCoreApplication::exit(status);
}

} // namespace quillet
