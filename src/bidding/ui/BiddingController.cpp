#include "bidding/ui/BiddingController.h"

#include "bidding/BidJournal.h"
#include "bidding/BidRun.h"
#include "bidding/SnipeScheduler.h"
#include "bidding/ui/BidDialog.h"
#include "clock/SiteClock.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QSystemTrayIcon>

#include <cstdio>

namespace quillet {

BiddingController::BiddingController(MainWindow& window, WatchListModel& model, ProgramState& state, SiteClock& clock,
    TrayIcon* tray, std::function<void()> resynchronise, std::function<bool()> clockMeasuring, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_model(model)
    , m_state(state)
    , m_clock(clock)
    , m_tray(tray)
    , m_resynchronise(std::move(resynchronise))
    , m_clockMeasuring(std::move(clockMeasuring))
{
    QLabel* bidStatus = m_window.bidStatusLabel();

    BidRun::Hooks run;
    run.setBidStatus = [bidStatus](const QString& text) { bidStatus->setText(text); };
    run.purgeCache = [this] {
        if (m_browser.purgeCache)
            m_browser.purgeCache();
    };
    run.closeBidDialog = [this] { closeBidDialog(); };
    run.releaseOnTop = [this] { m_window.releaseOnTop(); };
    run.showBrowserDuringRuns = [this] { return m_window.showBrowserBox()->isChecked(); };
    run.showBrowser = [this] {
        if (m_browser.show)
            m_browser.show();
    };
    run.hideBrowser = [this] {
        if (m_browser.hide)
            m_browser.hide();
    };
    run.placeBid = [this](const BidRequest& request) {
        if (!m_browser.placeBid) {
            PlacementOutcome none;
            none.failure = QStringLiteral("no browser to bid with");
            return none;
        }
        return m_browser.placeBid(m_state.userName, m_state.password, request);
    };
    run.siteOffset = [this] { return m_clock.offsetSeconds(); };
    run.record = [this](const BidRecord& r) { record(r); };
    run.post = [this](std::function<void()> work) { post(std::move(work)); };
    run.otherFlowBusy = [this] { return (m_browser.driven && m_browser.driven()) || m_clockMeasuring(); };
    run.ending = [] { return Lifecycle::ending(); };
    m_run = std::make_unique<BidRun>(m_model, m_state.bidRunning, Clock::system(), std::move(run));

    SnipeScheduler::Hooks snipe;
    snipe.leadSeconds
        = [this] { return static_cast<double>(m_state.leadMinutes) * 60 + static_cast<double>(m_state.leadSeconds); };
    snipe.siteOffset = [this] { return m_clock.offsetSeconds(); };
    snipe.resynchronise = [this] { m_resynchronise(); };
    snipe.stopAfterWin = [this] { return m_window.stopAfterWinBox()->isChecked(); };
    snipe.bidRunning = [this] { return m_state.bidRunning; };
    snipe.browserInUse = [this] { return m_run->browserInUse(); };
    snipe.bidStatus = [bidStatus] { return bidStatus->text(); };
    snipe.setBidStatus = [bidStatus](const QString& text) { bidStatus->setText(text); };
    snipe.setBusy = [this](bool on) { m_window.setBusy(on); };
    snipe.selectRow = [this](int row) { m_window.listView()->selectRow(row); };
    snipe.startRun = [this](const SnipeStart& start) {
        m_run->request({ start.item, start.amount, true, start.lateSeconds });
    };
    m_scheduler = std::make_unique<SnipeScheduler>(m_model, Clock::system(), std::move(snipe));
}

BiddingController::~BiddingController() = default;

// Runs are not queued behind other deferred work: a row read waiting up to
// its transfer bound for a hung page must not hold a snipe back. A run may so
// start inside another flow's wait; that is harmless except inside a sign-in
// renewal (the browser is taken) or a clock measurement (the offset would be
// read a whole run late), and for those the run waits.
void BiddingController::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void BiddingController::checkSnipes()
{
    m_scheduler->checkSnipes();
    // A bid-now run that waited for the browser starts once it is free.
    m_run->browserFreed();
}

void BiddingController::openBidDialog(QWidget* owner)
{
    if (!m_dialog) {
        m_dialog = new BidDialog(
            m_model, [this] { return m_window.listView()->selectedRow(); }, owner);
        m_dialog->bidNow = [this](const BidRequest& request) { m_run->request(request); };
    }
    m_dialog->exec();
}

void BiddingController::closeBidDialog()
{
    if (m_dialog && m_dialog->isVisible())
        m_dialog->reject();
}

void BiddingController::record(const BidRecord& r)
{
    if (!BidJournal::append(BidJournal::defaultPath(), r)) {
        const QByteArray line = "The bid journal " + BidJournal::defaultPath().toLocal8Bit()
            + " cannot be written: " + BidJournal::formatLine(r).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    }
    if (Lifecycle::ending() || !m_tray || !m_tray->icon() || !m_tray->icon()->isVisible())
        return;
    m_tray->icon()->showMessage(QStringLiteral("Quillet Sniper"), BidJournal::summary(r),
        r.confirmationSubmitted ? QSystemTrayIcon::Information : QSystemTrayIcon::Warning);
}

void BiddingController::addToStateReport(QJsonObject& report) const
{
    report[QStringLiteral("bidrunning")] = m_state.bidRunning;
    report[QStringLiteral("browserVisible")] = m_browser.visible ? m_browser.visible() : false;
    report[QStringLiteral("lastBid")] = BidJournal::lastLine(BidJournal::defaultPath());
}

} // namespace quillet
