#include "shell/Application.h"

#include "bidding/BidAddresses.h"
#include "bidding/BidJournal.h"
#include "bidding/BidRuns.h"
#include "bidding/InterruptedRuns.h"
#include "bidding/NextSnipeText.h"
#include "bidding/SnipeScheduler.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "bidding/ui/BidRunner.h"
#include "bidding/ui/BiddingController.h"
#include "bidding/ui/BrowserForBidding.h"
#include "bidding/ui/SignInRenewal.h"
#include "browser/ui/BrowserOnDemand.h"
#include "browser/ui/MiniBrowserWindow.h"
#include "browser/ui/WebBrowser.h"
#include "clock/ClockJumpHold.h"
#include "clock/PeriodicResync.h"
#include "clock/SiteClock.h"
#include "common/AppPaths.h"
#include "common/Clock.h"
#include "common/DateText.h"
#include "common/DeferredWork.h"
#include "common/Lifecycle.h"
#include "common/ResumeWatch.h"
#include "common/SingleInstance.h"
#include "retrieval/ItemUpdater.h"
#include "retrieval/PendingRows.h"
#include "search/ResultHarvester.h"
#include "search/ui/SearchWindow.h"
#include "shell/BackgroundTransfers.h"
#include "shell/BiddingSurfaceOf.h"
#include "shell/ColourTick.h"
#include "shell/ListCommandBoxes.h"
#include "shell/ListSaving.h"
#include "shell/MainWindow.h"
#include "shell/ProgramBeat.h"
#include "shell/StartRefusal.h"
#include "shell/StateReport.h"
#include "shell/TrayIcon.h"
#include "shell/UnixSignals.h"
#include "shell/WatchListView.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "store/SiteAddresses.h"
#include "store/StoreNotices.h"
#include "upkeep/BrowserSettingsCheck.h"
#include "upkeep/LoginManagerInhibitor.h"
#include "upkeep/SetupValues.h"
#include "upkeep/StayAwake.h"
#include "upkeep/VersionCheck.h"
#include "upkeep/ui/BrowserSettingsWarning.h"
#include "upkeep/ui/NavigationPrompt.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/AddItem.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/ListCommands.h"
#include "watchlist/ListLayout.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/RemoveItem.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"
#include "widgets/ReadableText.h"
#include "widgets/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWebEngineProfile>

#include <cstdio>

namespace quillet {
namespace {

const QString kTitle = QStringLiteral("Quillet Sniper");

void message(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace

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
{
    m_delayedExitTimer.setObjectName(QStringLiteral("Timer3"));
    m_delayedExitTimer.setInterval(1000);
    showSearchWindow = [this] { showSearch(); };
    openSetupDialog = [this](QWidget* owner) { showSetupDialog(owner); };
}

// Runs and the renewal hold pages of the browser profile: they go before it.
Application::~Application()
{
    // The renewal leaves the runner's sign-in gate: it goes first.
    m_signInRenewal.reset();
    m_bidding.reset();
}

// Start-up step 9: the browser and its window start at the first page they
// must show, hidden unless a run shows them; from then on its cookies feed the
// downloads' cookie jar, so they share its sign-in.
void Application::createBrowserWindow()
{
    m_browser = std::make_unique<BrowserOnDemand>(m_transfers->session().cookieJar());
    connect(m_browser.get(), &BrowserOnDemand::started, this, [this](MiniBrowserWindow* window) {
        // The browser asks before the moves its settings ask about.
        window->browser().setNavigationGuard(
            makeNavigationGuard(readBrowserSettings(*m_store), messageBoxAsker(window)));
        connect(window, &MiniBrowserWindow::abortRequested, this, [this] {
            if (PageBidRun* shown = m_bidding->runner()->shownRun())
                shown->abort();
        });
    });
    SignInRenewal::Context renewal;
    renewal.profile = [this]() -> QWebEngineProfile& { return m_browser->profile(); };
    renewal.signInBase = [this] { return SiteAddresses(*m_store).signIn(); };
    renewal.userName = [this] { return m_state.userName; };
    renewal.password = [this] { return m_state.password; };
    m_signInRenewalContext = renewal;
    renewSignIn = [this] {
        if (m_signInRenewal)
            m_signInRenewal->start();
    };
}

QTimer& Application::tickTimer()
{
    return m_beat->timer();
}

QTimer& Application::colourTimer()
{
    return m_colourTick->timer();
}

// The browser stops and its window goes; the window and profile objects
// themselves are deleted with the application, pages first.
void Application::closeBrowserWindow()
{
    if (MiniBrowserWindow* window = m_browser ? m_browser->startedWindow() : nullptr)
        window->closeForShutdown();
}

bool Application::start(const QString& commandLine)
{
    m_mainWindow = std::make_unique<MainWindow>(*m_model);
    m_colourTick = std::make_unique<ColourTick>(*m_model, m_state);
    connect(m_colourTick.get(), &ColourTick::measurementDue, this, &Application::resynchroniseClock);
    m_commands = std::make_unique<ListCommands>(*m_model, m_saving->saver(), *m_store);
    wireCommands();

    // The embedded browser's settings first: unfavourable ones show their
    // warning without holding start-up.
    checkBrowserSettings();
    m_state.resyncTickCount = 0;
    m_state.bidRunning = false;
    // Settings before the list: the list's dates are read in the user's locale
    // and the window's switches show what was stored.
    readPreferences();
    // The list comes sorted, and the window sized, as the user left them.
    m_itemStore->load(*m_model);
    m_saving->offerRecoveryCopy();
    // A run whose confirmation may have left is never armed again: the site tells what became of it.
    const QList<BidRecord> unsettledBids = BidJournal::unsettledRuns(BidJournal::defaultPath());
    rearmInterruptedRuns(*m_model, itemsMaybeSent(unsettledBids));
    applyListLayout();
    applyInterval(m_mainWindow->interval());
    m_state.leadMinutes = leadMinutesFrom(m_prefs.minText);
    m_state.leadSeconds = leadSecondsFrom(m_prefs.secText);
    // A second copy has asked the running one for its main window; it ends,
    // saying so, through the close from the program.
    m_instance = std::make_unique<SingleInstance>();
    if (const int status = tellInstanceOutcome(*m_instance, m_mainWindow.get()); status >= 0) {
        m_startStatus = status;
        m_mainWindow->closeFromProgram();
        return false;
    }
    connect(m_instance.get(), &SingleInstance::showRequested, this, [this] {
        if (!m_ended)
            m_mainWindow->showMainWindow();
    });
    // Signals caught since the start of main() are served from here on.
    m_signals = std::make_unique<UnixSignals>();
    connect(m_signals.get(), &UnixSignals::endRequested, this, [this] { m_mainWindow->closeFromProgram(); });
    connect(m_signals.get(), &UnixSignals::reportRequested, this, [this] {
        QJsonObject extras;
        if (m_bidding)
            m_bidding->addToStateReport(extras);
        const QByteArray line
            = "quillet-state: " + stateReport(*m_mainWindow, *m_model, m_clock.get(), m_tray.get(), extras) + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_mainWindow->closeFromProgram(); });
    // The tray icon, the transfers and the work that runs in the background.
    m_transfers = std::make_unique<BackgroundTransfers>();
    m_tray = std::make_unique<TrayIcon>();
    createBrowserWindow();
    createBackgroundWork();
    m_bidding->followSentBids(unsettledBids);
    createVersionCheck();
    wireTray();
    const bool tray = m_tray->showIcon();
    m_mainWindow->setTrayAvailable(tray);
    // Without a notification area the window is the only way in.
    if (commandLine.toLower() == QLatin1String("/show") || !tray)
        m_mainWindow->showMainWindow();
    m_transfers->autoUpdateTimer().start();
    // Rows are painted from their Color cells by the list itself: nothing to prepare.
    // Start-up waits for no page: the site's clock, the new version check and
    // the first reading of every row (as "Update All" does) run from the event
    // loop. End times are compared with the site's clock, so the clock line,
    // the snipe check and the first reading start once its first measurement
    // has ended (measured or not).
    connect(
        m_clock.get(), &SiteClock::synchronised, this,
        [this] {
            if (m_ended || Lifecycle::ending())
                return;
            m_beat->start();
            m_deferredWork->post(QStringLiteral("read every row"), [this] { m_updater->refreshRows(); });
        },
        Qt::SingleShotConnection);
    m_deferredWork->post(QStringLiteral("start-up clock"), [this] { resynchroniseClock(); });
    m_deferredWork->post(QStringLiteral("version check"), [this] { m_versionCheck->check(); });
    // An activation during start-up asks for the setup once start-up is done.
    m_startupDone = true;
    if (m_setupAskPending)
        QTimer::singleShot(0, this, &Application::askForSetupIfNeeded);
    // A settings file that was moved aside or cannot be written is told once,
    // without holding up start-up.
    QTimer::singleShot(0, this, &Application::tellStoreProblems);
    return true;
}

void Application::applyListLayout()
{
    const ListLayout layout = readListLayout(*m_store);
    m_keptGeometry = layout.windowGeometry;
    m_mainWindow->setColumnWidths(layout.columnWidths);
    if (!layout.windowGeometry.isEmpty())
        m_mainWindow->restoreGeometry(layout.windowGeometry);
    m_model->sortByHeader(layout.sortHeaderColumn, layout.sortOrder);
}

void Application::saveListLayout()
{
    ListLayout layout;
    layout.columnWidths = m_mainWindow->columnWidths();
    layout.sortHeaderColumn = qMax(0, m_model->sortHeaderColumn());
    layout.sortOrder = m_model->sortOrder();
    // A window never shown in this run keeps the place it had.
    layout.windowGeometry = m_mainWindow->wasShown() ? m_mainWindow->saveGeometry() : m_keptGeometry;
    writeListLayout(*m_store, layout);
}

// Saves the list now, through the one save path (told once, tried again).
void Application::saveListNow()
{
    if (!m_ended)
        m_saving->save();
}

void Application::tellStoreProblems()
{
    QStringList notices = storeNotices(*m_store);
    const QString sites = SiteAddresses(*m_store).refusedNotice();
    if (!sites.isEmpty()) {
        notices << sites;
        std::fprintf(stderr, "%s\n", qPrintable(sites));
    }
    for (const QString& notice : notices) {
        auto* box = new QMessageBox(QMessageBox::Warning, kTitle, notice, QMessageBox::Ok, m_mainWindow.get());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
}

void Application::createBackgroundWork()
{
    MainWindow* w = m_mainWindow.get();
    m_clock = std::make_unique<SiteClock>(m_transfers->timePageTransfer());
    m_clock->setTimeBase(SiteAddresses(*m_store).time());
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
    hooks.pageUrl = [this](const QString& item) { return itemPageUrl(item); };
    hooks.renewSignIn = [this] {
        if (renewSignIn)
            renewSignIn();
    };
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
    BidRunContext runs;
    runs.profile = [this]() -> QWebEngineProfile& { return m_browser->profile(); };
    runs.session = &m_transfers->session();
    runs.itemPageUrl = [this](const QString& item) { return itemPageUrl(item); };
    runs.bidBase = [this] { return SiteAddresses(*m_store).bid(); };
    runs.userName = [this] { return m_state.userName; };
    runs.password = [this] { return m_state.password; };
    // A run's question has the browser window as its owner; the window is
    // there by then, since the run's page started the browser.
    runs.guard
        = makeNavigationGuard(readBrowserSettings(*m_store), [this](NavigationQuestion question, const QUrl& to) {
              return messageBoxAsker(m_browser->startedWindow())(question, to);
          });
    m_bidding->setBrowser(browserForBidding(*m_browser), std::move(runs));
    // A run's sign-in and a renewal never go at the same time.
    m_signInRenewalContext.gate = &m_bidding->runner()->signInGate();
    m_signInRenewal = std::make_unique<SignInRenewal>(m_signInRenewalContext);
    connect(m_signInRenewal.get(), &SignInRenewal::statusText, w, &MainWindow::setBidStatus);
    openBidDialog = [this](QWidget* owner, int) { m_bidding->openBidDialog(owner); };
    // A snipe set in the dialog, or a run's end, is on disk at once.
    connect(m_bidding.get(), &BiddingController::listChanged, this, &Application::saveListNow);
    snipeCheck = [this] { m_bidding->checkSnipes(); };
    m_inhibitor = std::make_unique<LoginManagerInhibitor>();
    m_stayAwake = std::make_unique<StayAwake>(*m_inhibitor);
    m_beat = std::make_unique<ProgramBeat>(
        ProgramBeat::Parts { *w, *m_model, *m_clock, *m_bidding, *m_tray, *m_stayAwake, *m_browser, *m_updater,
            *m_deferredWork },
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

void Application::readPreferences()
{
    m_prefs = quillet::readPreferences(*m_store);
    const Preferences& prefs = m_prefs;
    m_state.userName = prefs.userName;
    m_state.password = prefs.password;
    m_mainWindow->showPreferences(prefs.stopAfterWin, prefs.autoUpdate, prefs.autoUpdateTime);
}

void Application::applyInterval(const QString& text)
{
    m_state.autoUpdateTicks = autoUpdateTicksFor(text);
    writeAutoUpdateTime(*m_store, text);
}

void Application::wireCommands()
{
    MainWindow* w = m_mainWindow.get();
    connect(w, &MainWindow::endRequested, this, &Application::endProgram);
    connect(w, &MainWindow::exitRequested, this, [this] {
        if (exitConfirmed())
            exitProgram();
    });
    connect(w, &MainWindow::activated, this, &Application::askForSetupIfNeeded);
    connect(w, &MainWindow::shown, this, [this] { m_setupAskedThisShowing = false; });
    connect(&m_delayedExitTimer, &QTimer::timeout, this, &Application::delayedExit);
    connect(w, &MainWindow::stopAfterWinClicked, this, [this](bool checked) { writeStopAfterWin(*m_store, checked); });
    connect(w, &MainWindow::autoUpdateClicked, this, [this](bool checked) { writeAutoUpdate(*m_store, checked); });
    connect(w, &MainWindow::intervalChosen, this, &Application::applyInterval);
    wireListCommands(*w, *m_model, *m_commands);
    connect(w, &MainWindow::openItemRequested, this, [this](int row) {
        if (m_mainWindow->hasSelectedRow())
            openInBrowser(itemPageUrl(m_model->cell(row, Column::Item)));
    });
    connect(w, &MainWindow::setupRequested, this, [this] {
        m_mainWindow->releaseOnTop();
        if (openSetupDialog)
            openSetupDialog(m_mainWindow.get());
    });
    connect(w, &MainWindow::searchRequested, this, [this] {
        m_mainWindow->releaseOnTop();
        if (showSearchWindow)
            showSearchWindow();
    });
    connect(w, &MainWindow::bidHistoryRequested, this, &Application::showBidHistory);
    connect(w, &MainWindow::bidSnipeRequested, this, [this](int row) {
        if (!m_mainWindow->hasSelectedRow())
            return;
        m_mainWindow->releaseOnTop();
        if (openBidDialog)
            openBidDialog(m_mainWindow.get(), row);
    });
    connect(w, &MainWindow::newVersionClicked, this, [this] {
        const QString page = downloadPageUrl(SiteAddresses(*m_store).vendor());
        if (!page.isEmpty())
            openInBrowser(page);
    });
}

// Unfavourable settings of the embedded browser: the warning shows without
// waiting and start-up goes on. Its correction ends the program a second
// after the user has read the restart message.
void Application::checkBrowserSettings()
{
    if (browserSettingsFavourable(readBrowserSettings(*m_store)))
        return;
    m_browserSettingsWarning = std::make_unique<BrowserSettingsWarning>(*m_store);
    connect(m_browserSettingsWarning.get(), &BrowserSettingsWarning::delayedExitRequested, this,
        [this] { m_delayedExitTimer.start(); });
    m_browserSettingsWarning->show();
}

void Application::showSetupDialog(QWidget* owner)
{
    if (!m_setupDialog)
        m_setupDialog = std::make_unique<SetupDialog>(*m_store, owner);
    SetupValues values { m_state.userName, m_state.password, m_state.leadMinutes, m_state.leadSeconds };
    if (!m_setupDialog->run(values))
        return;
    m_state.userName = values.userName;
    m_state.password = values.password;
    m_state.leadMinutes = values.leadMinutes;
    m_state.leadSeconds = values.leadSeconds;
}

void Application::createVersionCheck()
{
    m_versionCheck = std::make_unique<VersionCheck>(
        fetchThrough(m_transfers->versionTransfer()), [this] { return SiteAddresses(*m_store).vendor(); });
    // Once shown, the link stays for the rest of the run.
    connect(m_versionCheck.get(), &VersionCheck::newerReleaseFound, m_mainWindow.get(), &MainWindow::showNewVersionLink);
    connect(&m_transfers->versionCheckTimer(), &QTimer::timeout, this, [this] {
        // The tick never waits for the download: the check runs right after it.
        if (m_versionCheck->minutePassed(m_state.bidRunning))
            m_deferredWork->post(QStringLiteral("version check"), [this] {
                if (!Lifecycle::ending())
                    m_versionCheck->check();
            });
    });
}

void Application::wireTray()
{
    TrayIcon* r = m_tray.get();
    connect(r, &TrayIcon::showMainWindowRequested, this, [this] { m_mainWindow->showMainWindow(); });
    connect(r, &TrayIcon::searchRequested, this, [this] {
        if (showSearchWindow)
            showSearchWindow();
    });
    connect(r, &TrayIcon::updateItemsRequested, this, [this] { m_updater->refreshRows(); });
    connect(r, &TrayIcon::bidHistoryRequested, this, &Application::showBidHistory);
    // The tray's "Exit" leaves the same way as the menu's.
    connect(r, &TrayIcon::exitRequested, this, [this] {
        if (exitConfirmed())
            exitProgram();
    });
}

void Application::showSearch()
{
    if (!m_search) {
        m_search = std::make_unique<SearchWindow>(*m_store, m_state);
        m_search->runAgent = [this](const QString& url) { runSearchAgent(url); };
    }
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
}

void Application::showBidHistory()
{
    if (!m_bidHistory) {
        m_bidHistory = std::make_unique<BidHistoryWindow>(*m_model, BidJournal::defaultPath());
        connect(m_bidHistory.get(), &BidHistoryWindow::openItemRequested, this, &Application::openItemOfHistory);
        // A run's line shows as soon as it is written.
        connect(m_bidding.get(), &BiddingController::bidRecorded, m_bidHistory.get(), [this] {
            if (m_bidHistory->isVisible())
                m_bidHistory->refresh();
        });
    }
    // Showing it reads the journal.
    m_bidHistory->show();
    m_bidHistory->raise();
    m_bidHistory->activateWindow();
}

// The item's row in the main window, selected and in sight; nothing for an
// item no longer watched.
void Application::openItemOfHistory(const QString& item)
{
    const int row = m_model->findRowOfItem(item);
    if (row == 0)
        return;
    m_mainWindow->showMainWindow();
    m_mainWindow->selectRow(row);
}

void Application::runSearchAgent(const QString& url)
{
    if (!m_transfers)
        return;
    harvestSearchResults(m_transfers->searchTransfer(), url, SiteAddresses(*m_store).item(), m_state.agentItemCount,
        [this](const QString& number, const QString& title, const QString& price) {
            addItem(*m_model, m_saving->saver(), number, title, price);
        });
}

void Application::askForSetupIfNeeded()
{
    if (m_setupAskedThisShowing || m_ended)
        return;
    if (!m_startupDone) {
        m_setupAskPending = true;
        return;
    }
    if (!m_state.userName.isEmpty() && !m_state.password.isEmpty())
        return;
    // Set before the box opens: the activations that follow the box and the
    // dialog (a Cancel too) do not ask again until the window shows anew.
    m_setupAskedThisShowing = true;
    message(
        m_mainWindow.get(), QStringLiteral("Please Setup your Ebay User and Password"), kTitle, QMessageBox::NoIcon);
    if (openSetupDialog)
        openSetupDialog(m_mainWindow.get());
}

QString Application::itemPageUrl(const QString& item) const
{
    return SiteAddresses(*m_store).itemPageUrl(item);
}

// Exit while a bid is under way, or a snipe due within a minute, asks first:
// ending now means no bid.
bool Application::exitConfirmed()
{
    if (!m_bidding || m_bidding->bidsUnderWayOrDue() == 0)
        return true;
    QMessageBox box(QMessageBox::Question, kTitle,
        QStringLiteral("A bid is under way or a snipe is due within a minute. If Quillet Sniper ends now, it will not "
                       "bid. Exit anyway?"),
        QMessageBox::Yes | QMessageBox::No, m_mainWindow.get());
    box.setObjectName(QStringLiteral("exitDuringBids"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
    if (m_search)
        m_search->close();
    if (m_bidHistory)
        m_bidHistory->close();
    if (m_bidding)
        m_bidding->closeBidDialog();
    closeBrowserWindow();
    m_mainWindow->closeFromProgram();
}

// One second after the browser settings were changed: the program ends so that
// the user can start it again with the new settings. The list is saved on the
// way out too, so no bid mode or refreshed row set since the last save is lost.
void Application::delayedExit()
{
    m_delayedExitTimer.stop();
    if (m_setupDialog)
        m_setupDialog->reject();
    exitProgram();
}

void Application::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_beat)
        m_beat->programEnded();
    // Runs end first: a snipe cut short is saved armed again.
    if (m_bidding)
        m_bidding->abandonRuns();
    const int status = m_saving->saveAtEnd();
    saveListLayout();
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
    closeBrowserWindow();
    if (m_beat)
        m_beat->stop();
    m_colourTick->timer().stop();
    m_mainWindow->hide();
    // Every nested wait returns when the application exits.
    QCoreApplication::exit(status);
}

} // namespace quillet
