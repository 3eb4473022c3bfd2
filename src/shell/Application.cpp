#include "shell/Application.h"

#include "clock/SiteClock.h"
#include "common/Clock.h"
#include "common/Lifecycle.h"
#include "common/AppPaths.h"
#include "retrieval/ItemUpdater.h"
#include "shell/FrmResource.h"
#include "shell/FrmWatch.h"
#include "shell/Shell.h"
#include "shell/SingleInstance.h"
#include "shell/StateReport.h"
#include "shell/UnixSignals.h"
#include "shell/WatchListView.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "store/SiteAddresses.h"
#include "watchlist/AddItem.h"
#include "watchlist/DropText.h"
#include "watchlist/RemoveItem.h"
#include "watchlist/ItemListStore.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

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
    : m_store(std::make_unique<SettingsStore>(AppPaths::storeFile()))
    , m_model(std::make_unique<WatchListModel>())
{
}

Application::~Application() = default;

bool Application::start(const QString& commandLine)
{
    m_watch = std::make_unique<FrmWatch>(*m_model);
    wireCommands();

    // 1. The browser settings check lands with the embedded browser.
    // 2.
    m_state.resynccount = 0;
    m_state.bidrunning = false;
    // 3. The version label is part of the window.
    // 4.
    readPreferences();
    // 5.
    ItemListStore::UpdateItems(*m_model, *m_store);
    // 6.
    applyInterval(m_watch->Combo1()->currentText());
    // 7.
    m_state.snipeminutes = snipeminutes(m_prefs.minText);
    m_state.snipeseconds = snipeseconds(m_prefs.secText);
    // 8. A second copy ends silently, through the close from the program.
    m_instance = std::make_unique<SingleInstance>();
    if (m_instance->anotherCopyRuns()) {
        m_watch->closeFromProgram();
        return false;
    }
    m_signals = std::make_unique<UnixSignals>();
    connect(m_signals.get(), &UnixSignals::endRequested, this, [this] { m_watch->closeFromProgram(); });
    connect(m_signals.get(), &UnixSignals::reportRequested, this, [this] {
        const QByteArray line = "quillet-state: " + stateReport(*m_watch, *m_model, m_clock.get()) + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_watch->closeFromProgram(); });
    // 9.
    m_resource = std::make_unique<FrmResource>();
    createBackgroundWork();
    wireResource();
    const bool tray = m_resource->trayadd();
    m_watch->setTrayAvailable(tray);
    // 10. Without a notification area the window is the only way in.
    if (commandLine.toLower() == QLatin1String("/show") || !tray)
        m_watch->showWatch();
    // 11.
    m_resource->tmrCheckBids().start();
    // 12. Rows are painted from their Color cells by the list itself.
    // 13.
    clockLabelClick();
    // 14.
    m_watch->Timer1().start();
    // 15. The version check lands with its own feature.
    return true;
}

void Application::createBackgroundWork()
{
    FrmWatch* w = m_watch.get();
    m_clock = std::make_unique<SiteClock>(m_resource->Inet2());
    m_clock->setTimeBase(SiteAddresses(*m_store).time());
    connect(m_clock.get(), &SiteClock::status2Changed, w->lblstatus2(), &QLabel::setText);
    connect(m_clock.get(), &SiteClock::clockLabelError, w->Label3(), &QLabel::setText);

    ItemUpdater::Hooks hooks;
    hooks.setStatus = [w](const QString& text) { w->lblstatus1()->setText(text); };
    hooks.setBusy = [w](bool on) { w->setBusy(on); };
    hooks.setAutoRefreshEnabled = [this](bool on) {
        if (on)
            m_resource->tmrCheckBids().start();
        else
            m_resource->tmrCheckBids().stop();
        m_resource->mnuGetItemInfo()->setEnabled(on);
    };
    hooks.pageUrl = [this](const QString& item) { return itemPageUrl(item); };
    hooks.ebaylogout = [this] {
        if (ebaylogout)
            ebaylogout();
    };
    m_updater = std::make_unique<ItemUpdater>(*m_model, m_resource->iNet(), m_state, std::move(hooks));

    connect(&m_resource->tmrCheckBids(), &QTimer::timeout, this,
            [this] { m_updater->checkTick(m_watch->Check1()->isChecked()); });
    connect(w, &FrmWatch::updateAllRequested, this, [this] { m_updater->updateBids(); });
    connect(w, &FrmWatch::clockLabelClicked, this, &Application::clockLabelClick);
    connect(&w->Timer1(), &QTimer::timeout, this, &Application::timer1Tick);
}

void Application::clockLabelClick()
{
    if (!m_clock)
        return;
    QLabel* label = m_watch->Label3();
    label->setStyleSheet(QStringLiteral("color: #ff0000;"));
    m_clock->horaebay();
    label->setStyleSheet(QStringLiteral("color: #000000;"));
}

void Application::timer1Tick()
{
    m_watch->Label3()->setText(m_clock->clockText());
    // The snipe check lands with the scheduler.
    if (const int pending = m_model->findpending())
        m_updater->updateBids(m_model->cell(pending, Column::Item));
}

void Application::timer2Tick()
{
    m_state.resynccount += 1;
    if (m_state.resynccount == 600) {
        clockLabelClick();
        m_state.resynccount = 0;
    }
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const QDateTime localNow = Clock::system().localNow();
    const QDateTime siteNow = m_clock ? m_clock->siteNow(localNow) : localNow;
    colourAll(*m_model, m_state.loginname, siteNow);
    m_model->listcolor(count, colorNumber(m_model->cell(count, Column::Color)));
}

void Application::readPreferences()
{
    m_prefs = quillet::readPreferences(*m_store);
    const Preferences& prefs = m_prefs;
    m_state.loginname = prefs.loginname;
    m_state.loginpass = prefs.loginpass;
    m_watch->SnipCancel()->setChecked(prefs.snipCancel);
    m_watch->Check1()->setChecked(prefs.autoUpdate);
    QComboBox* combo = m_watch->Combo1();
    int index = combo->findText(prefs.autoUpdateTime);
    if (index < 0) {
        combo->addItem(prefs.autoUpdateTime);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void Application::applyInterval(const QString& text)
{
    m_state.updateticks = updateticksFor(text);
    writeAutoUpdateTime(*m_store, text);
}

void Application::wireCommands()
{
    FrmWatch* w = m_watch.get();
    connect(w, &FrmWatch::endRequested, this, &Application::endProgram);
    connect(w, &FrmWatch::exitRequested, this, &Application::exitProgram);
    connect(w, &FrmWatch::activated, this, &Application::askForSetupIfNeeded);
    connect(&w->Timer2(), &QTimer::timeout, this, &Application::timer2Tick);
    connect(&w->Timer3(), &QTimer::timeout, this, &Application::delayedExit);
    connect(w, &FrmWatch::snipCancelClicked, this, [this](bool checked) { writeSnipCancel(*m_store, checked); });
    connect(w, &FrmWatch::autoUpdateClicked, this, [this](bool checked) { writeAutoUpdate(*m_store, checked); });
    connect(w, &FrmWatch::intervalChosen, this, &Application::applyInterval);
    connect(w, &FrmWatch::deleteRequested, this, &Application::removeSelected);
    connect(w, &FrmWatch::headerClicked, this, &Application::sortOnHeader);
    connect(w, &FrmWatch::addByNumberRequested, this, &Application::addByNumber);
    // Messages about a drop wait until the drop itself has finished.
    connect(m_model.get(), &WatchListModel::textDropped, this, &Application::dropText, Qt::QueuedConnection);
    connect(w, &FrmWatch::openItemRequested, this, [this](int row) {
        if (m_watch->itemselected())
            openurl(itemPageUrl(m_model->cell(row, Column::Item)));
    });
    connect(w, &FrmWatch::setupRequested, this, [this] {
        m_watch->releaseOnTop();
        if (openSetupDialog)
            openSetupDialog(m_watch.get());
    });
    connect(w, &FrmWatch::searchRequested, this, [this] {
        m_watch->releaseOnTop();
        if (showSearchWindow)
            showSearchWindow();
    });
    connect(w, &FrmWatch::bidSnipeRequested, this, [this](int row) {
        if (!m_watch->itemselected())
            return;
        m_watch->releaseOnTop();
        if (openBidDialog)
            openBidDialog(m_watch.get(), row);
    });
    connect(w, &FrmWatch::helpRequested, this, [this](const QString& which) {
        // Nothing happens while the vendor or support site is not set.
        const SiteAddresses sites(*m_store);
        const auto open = [](const QString& base, const QString& path) {
            if (!base.isEmpty())
                openurl(base + path);
        };
        if (which == QLatin1String("tutorials"))
            open(sites.vendor(), QStringLiteral("/tutorials/index.htm"));
        else if (which == QLatin1String("support"))
            open(sites.support(), QStringLiteral("/"));
        else
            open(sites.support(), QStringLiteral("/member.php"));
    });
    connect(w, &FrmWatch::newVersionClicked, this, [this] {
        const QString vendor = SiteAddresses(*m_store).vendor();
        if (!vendor.isEmpty())
            openurl(vendor + QStringLiteral("/download.htm"));
    });
}

void Application::wireResource()
{
    FrmResource* r = m_resource.get();
    connect(r, &FrmResource::showWatchRequested, this, [this] { m_watch->showWatch(); });
    connect(r, &FrmResource::searchRequested, this, [this] {
        if (showSearchWindow)
            showSearchWindow();
    });
    connect(r, &FrmResource::updateItemsRequested, this, [this] { m_updater->updateBids(); });
    // The tray's "Exit" leaves the same way as the menu's.
    connect(r, &FrmResource::exitRequested, this, &Application::exitProgram);
}

void Application::askForSetupIfNeeded()
{
    if (m_askingSetup || m_ended)
        return;
    if (!m_state.loginname.isEmpty() && !m_state.loginpass.isEmpty())
        return;
    m_askingSetup = true;
    message(m_watch.get(), QStringLiteral("Please Setup your Ebay User and Password"), kTitle, QMessageBox::NoIcon);
    if (openSetupDialog)
        openSetupDialog(m_watch.get());
    // The activation that follows the box closing must not ask again at once.
    QTimer::singleShot(0, this, [this] { m_askingSetup = false; });
}

void Application::removeSelected(bool fromKey)
{
    if (m_watch->busy() || (!fromKey && m_state.bidrunning))
        return;
    if (!m_watch->itemselected())
        return;
    quillet::removeSelected(*m_model, *m_store, m_watch->lstWatching()->selectedRow());
}

void Application::addByNumber(const QString& text)
{
    if (!agregaitem(*m_model, *m_store, addNumberText(text), QStringLiteral("?"), QStringLiteral("?")))
        duplicateMessage();
}

void Application::dropText(const QString& text)
{
    const DropResult dropped = droptext(text);
    if (dropped.kind == DropResult::Kind::CantDrop) {
        message(m_watch.get(), QString::fromLatin1(kCantDropMessage), kTitle, QMessageBox::NoIcon);
        return;
    }
    if (!agregaitem(*m_model, *m_store, dropped.number, QStringLiteral("?"), QStringLiteral("?")))
        duplicateMessage();
}

void Application::duplicateMessage()
{
    message(m_watch.get(), QString::fromLatin1(kDuplicateMessage), QString::fromLatin1(kDuplicateCaption),
            QMessageBox::Information);
}

void Application::sortOnHeader(int position)
{
    if (m_watch->busy())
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
    if (m_resource)
        m_resource->cancelTransfers();
    m_watch->closeFromProgram();
}

// One second after the browser settings were changed: the program ends so that
// the user can start it again with the new settings. The list is saved on the
// way out too, so no bid mode or refreshed row set since the last save is lost.
void Application::delayedExit()
{
    m_watch->Timer3().stop();
    exitProgram();
}

void Application::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    ItemListStore::saveitems(*m_model, *m_store);
    Lifecycle::beginEnding();
    if (m_resource)
        m_resource->close();
    m_watch->Timer1().stop();
    m_watch->Timer2().stop();
    m_watch->hide();
    // Every nested wait returns when the application exits.
    QCoreApplication::exit(0);
}

} // namespace quillet
