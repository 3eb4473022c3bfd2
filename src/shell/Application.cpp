#include "shell/Application.h"

#include "clock/PeriodicResync.h"
#include "bidding/ui/BidPlacement.h"
#include "bidding/ui/BrowserCookieMirror.h"
#include "bidding/ui/BrowserProfile.h"
#include "bidding/ui/WebBrowser.h"
#include "bidding/BidRun.h"
#include "bidding/ui/BiddingController.h"
#include "bidding/ui/BrowserForBidding.h"
#include "clock/SiteClock.h"
#include "common/AppPaths.h"
#include "common/Clock.h"
#include "common/DeferredWork.h"
#include "common/Lifecycle.h"
#include "retrieval/ItemUpdater.h"
#include "retrieval/PendingRows.h"
#include "search/ResultHarvester.h"
#include "search/ui/SearchWindow.h"
#include "shell/BackgroundTransfers.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"
#include "shell/SingleInstance.h"
#include "shell/StateReport.h"
#include "shell/TrayIcon.h"
#include "shell/UnixSignals.h"
#include "shell/WatchListView.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "store/SiteAddresses.h"
#include "store/StoreNotices.h"
#include "upkeep/BrowserSettingsCheck.h"
#include "upkeep/SetupValues.h"
#include "upkeep/VersionCheck.h"
#include "upkeep/ui/BrowserSettingsWarning.h"
#include "upkeep/ui/NavigationPrompt.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/AddItem.h"
#include "watchlist/DropText.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/ListLayout.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/RemoveItem.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"
#include "upkeep/ui/MiniBrowserWindow.h"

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
{
    showSearchWindow = [this] { showSearch(); };
    openSetupDialog = [this](QWidget* owner) { showSetupDialog(owner); };
}

Application::~Application() = default;

BidPlacement& Application::bidPlacement()
{
    return m_browserWindow->placement();
}

// Start-up step 9: the browser window exists, hidden, for the whole run. Its
// cookies feed the downloads' cookie jar, so they share its sign-in.
void Application::createBrowserWindow()
{
    m_browserProfile = createBrowserProfile();
    m_browserWindow = std::make_unique<MiniBrowserWindow>(*m_browserProfile);
    // The browser asks before the moves its settings ask about.
    m_browserWindow->browser().setNavigationGuard(
        makeNavigationGuard(readBrowserSettings(*m_store), messageBoxAsker(m_browserWindow.get())));
    m_cookieMirror
        = std::make_unique<BrowserCookieMirror>(*m_browserProfile->cookieStore(), m_transfers->session().cookieJar());
    BidPlacement& placement = m_browserWindow->placement();
    placement.setSites([this] {
        const SiteAddresses sites(*m_store);
        return BidPlacement::Sites{sites.bid(), sites.signIn()};
    });
    QLabel* status = m_mainWindow->bidStatusLabel();
    connect(&placement, &BidPlacement::statusText, status, [status](const QString& text) {
        status->setText(text);
        status->repaint();
    });
    renewSignIn = [this] {
        if (m_browserWindow)
            m_browserWindow->placement().renewSignIn(m_state.userName, m_state.password);
    };
}

// The browser stops and its window goes; the window and profile objects
// themselves are deleted with the application, pages first.
void Application::closeBrowserWindow()
{
    if (m_browserWindow)
        m_browserWindow->closeForShutdown();
}

bool Application::start(const QString& commandLine)
{
    m_mainWindow = std::make_unique<MainWindow>(*m_model);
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
    applyListLayout();
    applyInterval(m_mainWindow->intervalBox()->currentText());
    m_state.leadMinutes = leadMinutesFrom(m_prefs.minText);
    m_state.leadSeconds = leadSecondsFrom(m_prefs.secText);
    // A second copy ends silently, through the close from the program.
    m_instance = std::make_unique<SingleInstance>();
    if (m_instance->anotherCopyRuns()) {
        m_mainWindow->closeFromProgram();
        return false;
    }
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
    // loop, in this order. End times are compared with the site's clock, so
    // the clock line and the snipe check start once it has been measured.
    m_deferredWork->post(QStringLiteral("start-up clock"), [this] {
        resynchroniseClock();
        if (!Lifecycle::ending())
            m_mainWindow->tickTimer().start();
    });
    m_deferredWork->post(QStringLiteral("version check"), [this] { m_versionCheck->check(); });
    m_deferredWork->post(QStringLiteral("read every row"), [this] { m_updater->refreshRows(); });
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
    m_mainWindow->listView()->setColumnWidths(layout.columnWidths);
    if (!layout.windowGeometry.isEmpty())
        m_mainWindow->restoreGeometry(layout.windowGeometry);
    m_model->sortByHeader(layout.sortHeaderColumn, layout.sortOrder);
}

void Application::saveListLayout()
{
    ListLayout layout;
    layout.columnWidths = m_mainWindow->listView()->columnWidths();
    layout.sortHeaderColumn = qMax(0, m_model->sortHeaderColumn());
    layout.sortOrder = m_model->sortOrder();
    // A window never shown in this run keeps the place it had.
    layout.windowGeometry = m_mainWindow->wasShown() ? m_mainWindow->saveGeometry() : m_keptGeometry;
    writeListLayout(*m_store, layout);
}

void Application::tellStoreProblems()
{
    for (const QString& notice : storeNotices(*m_store)) {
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
    connect(m_clock.get(), &SiteClock::statusChanged, w->clockStatusLabel(), &QLabel::setText);
    connect(m_clock.get(), &SiteClock::clockLabelError, w->siteClockLabel(), &QLabel::setText);

    ItemUpdater::Hooks hooks;
    hooks.setStatus = [w](const QString& text) { w->updateStatusLabel()->setText(text); };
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
    m_updater = std::make_unique<ItemUpdater>(*m_model, m_transfers->itemPageTransfer(), m_state, std::move(hooks));

    // The automatic refresh waits for pages too: it runs after its tick returns.
    connect(&m_transfers->autoUpdateTimer(), &QTimer::timeout, this, [this] {
        const bool checked = m_mainWindow->autoUpdateBox()->isChecked();
        m_deferredWork->post(QStringLiteral("automatic refresh"), [this, checked] { m_updater->autoUpdateTick(checked); });
    });
    connect(w, &MainWindow::updateAllRequested, this, [this] { m_updater->refreshRows(); });
    connect(w, &MainWindow::clockLabelClicked, this, &Application::resynchroniseClock);
    connect(&w->tickTimer(), &QTimer::timeout, this, &Application::onTick);

    const auto resynchroniseSoon = [this] {
        m_deferredWork->post(QStringLiteral("resynchronise clock"), [this] {
            resynchroniseClock();
            m_bidding->bidRun().browserFreed();
        });
    };
    m_bidding = std::make_unique<BiddingController>(*w, *m_model, m_state, *m_clock, m_tray.get(), resynchroniseSoon,
        [this] { return m_transfers->timePageTransfer().busy(); });
    m_bidding->setBrowser(browserForBidding(*m_browserWindow));
    openBidDialog = [this](QWidget* owner, int) { m_bidding->openBidDialog(owner); };
    snipeCheck = [this] { m_bidding->checkSnipes(); };
}

void Application::resynchroniseClock()
{
    if (!m_clock)
        return;
    QLabel* label = m_mainWindow->siteClockLabel();
    label->setStyleSheet(QStringLiteral("color: #ff0000;"));
    m_clock->synchronise();
    label->setStyleSheet(QStringLiteral("color: #000000;"));
}

// The two-second tick never waits: the clock line and the snipe check are
// quick, and the row read (which waits for its page) runs right after the
// tick has returned, so the clock keeps moving while a page hangs.
void Application::onTick()
{
    const QDateTime localNow = Clock::system().localNow();
    m_mainWindow->siteClockLabel()->setText(m_clock->clockText(localNow));
    if (snipeCheck)
        snipeCheck();
    markFinalReadsPending(*m_model, m_updater->readTimes(), m_clock->siteNow(localNow));
    m_deferredWork->post(QStringLiteral("read pending row"), [this] { readNextPendingRow(); });
}

void Application::readNextPendingRow()
{
    if (const int row = nextDueRow(*m_model, m_updater->retries()))
        m_updater->refreshRows(m_model->cell(row, Column::Item));
}

void Application::onColourTick()
{
    if (PeriodicResync(m_state.resyncTickCount).countTick())
        resynchroniseClock();
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const QDateTime siteNow = m_clock ? m_clock->siteNow(Clock::system().localNow()) : Clock::system().localNow();
    colourAll(*m_model, m_state.userName, siteNow, m_updater ? m_updater->readTimes() : ReadTimes());
    m_model->highlightRow(count, colorNumber(m_model->cell(count, Column::Color)));
}

void Application::readPreferences()
{
    m_prefs = quillet::readPreferences(*m_store);
    const Preferences& prefs = m_prefs;
    m_state.userName = prefs.userName;
    m_state.password = prefs.password;
    m_mainWindow->stopAfterWinBox()->setChecked(prefs.stopAfterWin);
    m_mainWindow->autoUpdateBox()->setChecked(prefs.autoUpdate);
    QComboBox* combo = m_mainWindow->intervalBox();
    int index = combo->findText(prefs.autoUpdateTime);
    if (index < 0) {
        combo->addItem(prefs.autoUpdateTime);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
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
    connect(w, &MainWindow::exitRequested, this, &Application::exitProgram);
    connect(w, &MainWindow::activated, this, &Application::askForSetupIfNeeded);
    connect(&w->colourTimer(), &QTimer::timeout, this, &Application::onColourTick);
    connect(&w->delayedExitTimer(), &QTimer::timeout, this, &Application::delayedExit);
    connect(w, &MainWindow::stopAfterWinClicked, this, [this](bool checked) { writeStopAfterWin(*m_store, checked); });
    connect(w, &MainWindow::autoUpdateClicked, this, [this](bool checked) { writeAutoUpdate(*m_store, checked); });
    connect(w, &MainWindow::intervalChosen, this, &Application::applyInterval);
    connect(w, &MainWindow::deleteRequested, this, &Application::removeSelected);
    connect(w, &MainWindow::headerClicked, this, &Application::sortOnHeader);
    connect(w, &MainWindow::addByNumberRequested, this, &Application::addByNumber);
    // Messages about a drop wait until the drop itself has finished.
    connect(m_model.get(), &WatchListModel::textDropped, this, &Application::addDroppedText, Qt::QueuedConnection);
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
    connect(w, &MainWindow::bidSnipeRequested, this, [this](int row) {
        if (!m_mainWindow->hasSelectedRow())
            return;
        m_mainWindow->releaseOnTop();
        if (openBidDialog)
            openBidDialog(m_mainWindow.get(), row);
    });
    connect(w, &MainWindow::helpRequested, this, [this](const QString& which) {
        // Nothing happens while the vendor or support site is not set.
        const SiteAddresses sites(*m_store);
        const auto open = [](const QString& base, const QString& path) {
            if (!base.isEmpty())
                openInBrowser(base + path);
        };
        if (which == QLatin1String("tutorials"))
            open(sites.vendor(), QStringLiteral("/tutorials/index.htm"));
        else if (which == QLatin1String("support"))
            open(sites.support(), QStringLiteral("/"));
        else
            open(sites.support(), QStringLiteral("/member.php"));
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
        [this] { m_mainWindow->delayedExitTimer().start(); });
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
    connect(m_versionCheck.get(), &VersionCheck::newerReleaseFound, m_mainWindow->newVersionLabel(), &QLabel::show);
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
    // The tray's "Exit" leaves the same way as the menu's.
    connect(r, &TrayIcon::exitRequested, this, &Application::exitProgram);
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

void Application::runSearchAgent(const QString& url)
{
    if (!m_transfers)
        return;
    harvestSearchResults(m_transfers->searchTransfer(), url, SiteAddresses(*m_store).item(), m_state.agentItemCount,
        [this](const QString& number, const QString& title, const QString& price) {
            addItem(*m_model, *m_itemStore, number, title, price);
        });
}

void Application::askForSetupIfNeeded()
{
    if (m_askingSetup || m_ended)
        return;
    if (!m_startupDone) {
        m_setupAskPending = true;
        return;
    }
    if (!m_state.userName.isEmpty() && !m_state.password.isEmpty())
        return;
    m_askingSetup = true;
    message(
        m_mainWindow.get(), QStringLiteral("Please Setup your Ebay User and Password"), kTitle, QMessageBox::NoIcon);
    if (openSetupDialog)
        openSetupDialog(m_mainWindow.get());
    // The activation that follows the box closing must not ask again at once.
    QTimer::singleShot(0, this, [this] { m_askingSetup = false; });
}

void Application::removeSelected(bool fromKey)
{
    if (m_mainWindow->busy() || (!fromKey && m_state.bidRunning))
        return;
    if (!m_mainWindow->hasSelectedRow())
        return;
    quillet::removeSelected(*m_model, *m_itemStore, m_mainWindow->listView()->selectedRow());
}

void Application::addByNumber(const QString& text)
{
    const QString number = addNumberText(text);
    if (isBlankItemNumber(number)) {
        // Nothing to add; the box keeps what was typed.
        m_mainWindow->addItemBox()->setFocus();
        return;
    }
    if (addItem(*m_model, *m_itemStore, number, QStringLiteral("?"), QStringLiteral("?")))
        m_mainWindow->addItemBox()->clear();
    else
        duplicateMessage();
}

void Application::addDroppedText(const QString& text)
{
    const DropResult dropped = readDroppedText(text);
    if (dropped.kind == DropResult::Kind::CantDrop) {
        message(m_mainWindow.get(), QString::fromLatin1(kCantDropMessage), kTitle, QMessageBox::NoIcon);
        return;
    }
    if (!addItem(*m_model, *m_itemStore, dropped.number, QStringLiteral("?"), QStringLiteral("?")))
        duplicateMessage();
}

void Application::duplicateMessage()
{
    message(m_mainWindow.get(), QString::fromLatin1(kDuplicateMessage), QString::fromLatin1(kDuplicateCaption),
        QMessageBox::Information);
}

void Application::sortOnHeader(int position)
{
    if (m_mainWindow->busy())
        return;
    m_model->headerClicked(position);
}

QString Application::itemPageUrl(const QString& item) const
{
    return SiteAddresses(*m_store).itemPageUrl(item);
}

void Application::exitProgram()
{
    Lifecycle::beginEnding();
    // Transfers are cancelled first; the search window, bid dialog and browser
    // close here once they exist. The close from the program then saves the
    // list, closes the tray and ends.
    if (m_transfers)
        m_transfers->cancelAll();
    if (m_search)
        m_search->close();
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
    m_mainWindow->delayedExitTimer().stop();
    if (m_setupDialog)
        m_setupDialog->reject();
    exitProgram();
}

void Application::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    m_itemStore->save(*m_model);
    saveListLayout();
    Lifecycle::beginEnding();
    if (m_transfers) {
        // A signal or the session's end comes here directly: nothing may hang on.
        m_transfers->cancelAll();
        m_transfers->stopTimers();
    }
    if (m_tray)
        m_tray->removeIcon();
    closeBrowserWindow();
    m_mainWindow->tickTimer().stop();
    m_mainWindow->colourTimer().stop();
    m_mainWindow->hide();
    // Every nested wait returns when the application exits.
    QCoreApplication::exit(0);
}

} // namespace quillet
