/*
 * Wires the bid runs, the snipe scheduler and the sent-bid follow-up to the window surface, the
 * watch list, the program state and the site clock, all through hook functions filled in here. The
 * constructor builds BidRuns and SnipeScheduler at once. setBrowser must come later to create the
 * BidRunner and SentBids, and until then a requested bid ends at once with a failure. Every
 * journal line of a run passes through record, which writes it, notes its row, follows unsettled
 * runs and tells the outcome, unless the program is ending or runs are being abandoned.
 */
#include "bidding/ui/BiddingController.h"

#include "bidding/ArmedRereads.h"
#include "bidding/AuctionEndResult.h"
#include "bidding/BidJournal.h"
#include "bidding/BidRuns.h"
#include "bidding/PageTimeLeftCheck.h"
#include "bidding/SentBids.h"
#include "bidding/SnipeGroups.h"
#include "bidding/SnipeScheduler.h"
#include "bidding/ui/BidDialog.h"
#include "bidding/ui/BidRunner.h"
#include "clock/SiteClock.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "site/SiteAddresses.h"
#include "watchlist/WatchListModel.h"

#include <QPointer>

#include <cstdio>

namespace quillet {

namespace {

// The lead time in seconds, from the state's minutes and seconds. For example, 1 minute and 5
// seconds gives 60 + 5 = 65.
double leadSecondsOf(const ProgramState& state)
{
    return static_cast<double>(state.leadMinutes) * 60 + static_cast<double>(state.leadSeconds);
}

} // namespace

BiddingController::BiddingController(BiddingSurface surface, WatchListModel& model, ProgramState& state,
    SiteClock& clock, std::function<void()> resynchronise, QObject* parent)
    : QObject(parent)
    , m_surface(std::move(surface))
    , m_model(model)
    , m_state(state)
    , m_clock(clock)
    , m_resynchronise(std::move(resynchronise))
{

    BidRuns::Hooks run;
    run.setBidStatus = [this](const QString& text) { m_surface.setBidStatus(text); };
    run.purgeCache = [this] {
        if (m_browser.purgeCache)
            m_browser.purgeCache();
    };
    run.closeBidDialog = [this] { closeBidDialog(); };
    run.releaseOnTop = [this] { m_surface.releaseOnTop(); };
    run.showBrowserDuringRuns = [this] { return m_surface.showBrowserDuringRuns(); };
    run.showBrowser = [this] {
        if (m_browser.show)
            m_browser.show();
    };
    run.hideBrowser = [this] {
        if (m_browser.hide)
            m_browser.hide();
    };
    // With no runner yet (setBrowser not called), the run is told of its failure at once instead
    // of waiting.
    run.placeBid = [this](const BidRequest& request, BidRuns::Done done) {
        if (!m_runner) {
            PlacementOutcome none;
            none.failure = QStringLiteral("no browser to bid with");
            done(none);
            return;
        }
        if (m_browser.keepOnTop)
            m_browser.keepOnTop();
        m_runner->place(request, std::move(done));
    };
    run.siteTimeOf = [this](const QDateTime& local) { return m_clock.siteNow(local); };
    run.record = [this](const BidRecord& r) { record(r); };
    run.post = [this](std::function<void()> work) { post(std::move(work)); };
    run.ending = [] { return Lifecycle::ending(); };
    run.saveList = [this] { emit listChanged(); };
    m_runs = std::make_unique<BidRuns>(m_model, m_state.bidRunning, Clock::system(), std::move(run));

    SnipeScheduler::Hooks snipe;
    snipe.leadSeconds = [this] { return leadSecondsOf(m_state); };
    snipe.siteNow = [this] { return m_clock.siteNow(Clock::system().localNow()); };
    snipe.resynchronise = [this] { m_resynchronise(); };
    snipe.stopAfterWin = [this] { return m_surface.stopAfterWin(); };
    snipe.bidRunning = [this] { return m_state.bidRunning; };
    snipe.bidStatus = [this] { return m_surface.bidStatus(); };
    snipe.setBidStatus = [this](const QString& text) { m_surface.setBidStatus(text); };
    snipe.setBusy = [this](bool on) { m_surface.setBusy(on); };
    snipe.startRun = [this](const SnipeStart& start) {
        // A scheduled snipe becomes an ordinary run request, with sniping set to true and the
        // row's late seconds.
        m_runs->request({ start.item, start.amount, true, start.lateSeconds });
    };
    snipe.saveList = [this] { emit listChanged(); };
    // The page check and rereads exist before the scheduler is built. countedMsLeft reads
    // m_pageCheck only when it is called.
    m_pageCheck = std::make_unique<PageTimeLeftCheck>(Clock::system());
    m_rereads = std::make_unique<ArmedRereads>(Clock::system());
    snipe.countedMsLeft = [this](const QString& item) { return m_pageCheck->countedMsLeft(item); };
    m_scheduler = std::make_unique<SnipeScheduler>(m_model, std::move(snipe));
}

BiddingController::~BiddingController()
{
    // Runs hold pages of the profile: they go before it.
    m_runner.reset();
}

void BiddingController::setBrowser(Browser browser, BidRunContext context)
{
    m_browser = std::move(browser);
    // These hooks overwrite whatever the caller put in the same fields of the context.
    context.siteNow = [this] { return m_clock.siteNow(Clock::system().localNow()); };
    context.leadMs = [this] { return static_cast<qint64>(leadSecondsOf(m_state) * 1000); };
    // The threshold is the lead time plus the scheduler's preparation seconds. For example, a
    // 65-second lead gives 65 + kRunPreparationSeconds.
    context.thresholdSeconds = [this] { return leadSecondsOf(m_state) + SnipeScheduler::kRunPreparationSeconds; };
    context.rowEnd = [this](const QString& item) { return rowEnd(item); };
    context.rowMsLeftByPage = [this](const QString& item) { return m_pageCheck->countedMsLeft(item); };
    context.rowMaxBid = [this](const QString& item) -> std::optional<QString> {
        const int row = m_model.findRowOfItem(item);
        // Row 0 is taken as "item not in the list", here as well as in rowEnd and clockJumped.
        if (row == 0)
            return std::nullopt;
        return m_model.cell(row, Column::MyMaxBid);
    };
    // Measures once. The connection removes itself on the first synchronised signal, whatever its
    // result, and then calls measured.
    context.measureClock = [this](std::function<void()> measured) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(&m_clock, &SiteClock::synchronised, this, [connection, measured](bool) {
            disconnect(*connection);
            measured();
        });
        m_clock.synchronise();
    };
    // Snipes are refused only while stop-after-win is on and a won item is in the list.
    context.snipeAllowed = [this] { return !(m_surface.stopAfterWin() && m_scheduler->wonItemPresent()); };
    context.groupWon = [this](const QString& item) { return SnipeGroups::groupWonFor(m_model, item); };
    context.clock = &Clock::system();
    context.confirming = [this](const BidRequest& request) { confirming(request); };
    SentBids::Hooks sent;
    sent.session = context.session;
    sent.itemPageUrl = context.itemPageUrl;
    // Gives an empty address when the context has no itemPageUrl. Otherwise it gives the bid
    // history address built from the item page's address.
    sent.bidHistoryUrl = [item = context.itemPageUrl](
                             const QString& number) { return item ? bidHistoryAddress(item(number)) : QString(); };
    sent.userName = context.userName;
    sent.siteNow = context.siteNow;
    sent.rowEnd = context.rowEnd;
    sent.record = [this](const BidRecord& r) { record(r); };
    sent.clock = &Clock::system();
    m_sentBids = std::make_unique<SentBids>(std::move(sent));
    // The context is moved into the runner last, after SentBids has copied the hooks it shares
    // with it.
    m_runner = std::make_unique<BidRunner>(std::move(context));
    m_runner->showPage = [this](BrowserPage* page) {
        if (m_browser.showPage)
            m_browser.showPage(page);
    };
    connect(
        m_runner.get(), &BidRunner::statusText, this, [this](const QString& text) { m_surface.setBidStatus(text); });
    // The shown run's countdown goes both to the bid status line and to the mini browser's status
    // bar.
    connect(m_runner.get(), &BidRunner::countdownText, this, [this](const QString& text) {
        m_surface.setBidStatus(text);
        if (m_browser.showRunStatus)
            m_browser.showRunStatus(text);
    });
    // A new clock offset is passed to every run, so each run follows the new reading.
    connect(&m_clock, &SiteClock::offsetChanged, m_runner.get(), &BidRunner::siteClockChanged);
}

std::optional<QDateTime> BiddingController::rowEnd(const QString& item) const
{
    const int row = m_model.findRowOfItem(item);
    if (row == 0)
        return std::nullopt;
    // The end-time cell is parsed by DateText. A missing row gives nullopt.
    return DateText::fromCellText(m_model.cell(row, Column::EndTime));
}

void BiddingController::post(std::function<void()> work)
{
    // Queued, so the work runs on a later event-loop turn, after the caller has returned.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void BiddingController::checkSnipes()
{
    // Item pages are checked against the clock before the scheduler's pass. After the pass, the
    // rows due for a reread are marked pending.
    checkAgainstItemPages();
    m_scheduler->checkSnipes();
    m_scheduler->markRereadsPending(*m_rereads);
}

void BiddingController::itemPageRead(
    const QString& item, const QString& timeLeftText, qint64 askedAtMs, qint64 receivedAtMs)
{
    m_pageCheck->recordRead(item, timeLeftText, askedAtMs, receivedAtMs);
    m_rereads->recordRead(item);
}

void BiddingController::clockJumped()
{
    m_pageCheck->forgetAll();
    m_rereads->forgetAll();
    for (const SnipeScheduler::Armed& row : m_scheduler->armedRows()) {
        const int i = m_model.findRowOfItem(row.item);
        // Only rows already read go back to Pending; rows in any other state are left as they are.
        if (i != 0 && m_model.row(i).updateState() == UpdateState::Read)
            m_model.setUpdateState(i, UpdateState::Pending);
    }
}

// An armed row whose item page disagrees with the site clock has the clock
// measured again; rows still off then count by their page, and the user hears
// of it once. The pass goes on meanwhile: nothing waits for the measurement.
void BiddingController::checkAgainstItemPages()
{
    const auto counts = [this] {
        const QList<SnipeScheduler::Armed> armed = m_scheduler->armedRows();
        QList<ArmedCount> rows;
        rows.reserve(armed.size());
        for (const SnipeScheduler::Armed& row : armed)
            rows.append({ row.item, row.siteMsLeft });
        return rows;
    };
    // When look returns false, no measurement is started and the check ends here.
    if (!m_pageCheck->look(counts()))
        return;
    const auto measured = [this, counts] {
        // The counts are taken again after the measurement, because the armed rows and their site
        // times may have changed. The console line and tray notice follow only when measured
        // returns true.
        if (!m_pageCheck->measured(counts()))
            return;
        ++m_clockNotices;
        const QByteArray line = QByteArray("Quillet Sniper: ") + kClockDisagreesNotice + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        if (!Lifecycle::ending() && m_surface.tellOutcome)
            m_surface.tellOutcome(tr(kClockDisagreesNotice), true);
    };
    // once can be reached both from the synchronised signal and from the direct call below. The
    // shared done flag lets measured run a single time, and the first call drops the connection.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto done = std::make_shared<bool>(false);
    const auto once = [connection, done, measured] {
        if (*done)
            return;
        *done = true;
        disconnect(*connection);
        measured();
    };
    *connection = connect(&m_clock, &SiteClock::synchronised, this, [once](bool) { once(); });
    m_resynchronise();
    // No measurement could start (the time page's download is busy elsewhere): the rows count by their page now.
    if (!m_clock.measuring())
        once();
}

void BiddingController::abandonRuns()
{
    // Their lines go to the journal; nothing is told on the way out.
    m_abandoning = true;
    // m_abandoning is set first, so the records written as the runs end are journaled but neither
    // followed nor told.
    if (m_runner)
        m_runner->abandonAll();
}

int BiddingController::bidsUnderWayOrDue() const
{
    // Armed rows count only when their run would start within 60 seconds.
    return m_runs->count() + m_scheduler->armedWithin(60);
}

void BiddingController::openBidDialog(QWidget* owner)
{
    if (!m_dialog) {
        // The dialog is created once and reused by later calls. Its bid-now path is the same
        // request path that snipes use.
        m_dialog = new BidDialog(
            m_model, [this] { return m_surface.selectedRow(); }, owner);
        m_dialog->bidNow = [this](const BidRequest& request) { m_runs->request(request); };
    }
    // On Submit (Accepted), listChanged asks for the list to be saved.
    if (m_dialog->exec() == QDialog::Accepted)
        emit listChanged();
}

void BiddingController::closeBidDialog()
{
    if (m_dialog && m_dialog->isVisible())
        m_dialog->reject();
}

void BiddingController::record(const BidRecord& r)
{
    // A failed write is reported on stderr together with the line that was not written, and
    // recording goes on.
    if (!BidJournal::append(BidJournal::defaultPath(), r)) {
        const QByteArray line = "The bid journal " + BidJournal::defaultPath().toLocal8Bit()
            + " cannot be written: " + BidJournal::formatLine(r).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    }
    // The row's note uses the auction end's words when the record has an end, and the bid result's
    // words otherwise.
    m_model.setNote(r.item, r.end ? auctionEndWords(*r.end, r.amount) : resultWords(r.result));
    emit bidRecorded();
    // The answer was not seen: the site's pages tell after the end (the next start, when the program ends first).
    // The site took the bid: its result is read after the end.
    if (r.kind == RecordKind::Run && m_sentBids && !Lifecycle::ending() && !m_abandoning
        && (BidJournal::unsettled(r) || SentBids::awaitsResult(r)))
        m_sentBids->follow(r);
    if (Lifecycle::ending() || m_abandoning || !m_surface.tellOutcome)
        return;
    // For an auction end, auctionEndWarns decides whether this is a warning. Otherwise any result
    // but HighBidder is a warning.
    const bool warning = r.end ? auctionEndWarns(*r.end) : r.result != BidResult::HighBidder;
    m_surface.tellOutcome(BidJournal::summary(r), warning);
}

void BiddingController::addToStateReport(QJsonObject& report) const
{
    report[QStringLiteral("bidrunning")] = m_state.bidRunning;
    report[QStringLiteral("bidRuns")] = m_runs->count();
    // Reports false when no visible hook was given.
    report[QStringLiteral("browserVisible")] = m_browser.visible ? m_browser.visible() : false;
    report[QStringLiteral("lastBid")] = BidJournal::lastLine(BidJournal::defaultPath());
    report[QStringLiteral("clockNotices")] = m_clockNotices;
    report[QStringLiteral("rowsByItemPage")] = m_pageCheck->countedRows();
}

QHash<QString, qint64> BiddingController::msLeftCountedByPage() const
{
    return m_pageCheck->countedMsLeftByItem();
}

void BiddingController::confirming(const BidRequest& request)
{
    // Journaled with kind Sending and result Sending before the confirmation leaves. A program
    // stopped mid-send thus leaves a line behind.
    BidRecord r;
    r.kind = RecordKind::Sending;
    r.run = request.run;
    r.localTime = Clock::system().localNow();
    r.siteTime = m_clock.siteNow(r.localTime);
    r.item = request.item;
    r.amount = request.amount;
    r.sniping = request.sniping;
    r.lateSeconds = request.lateSeconds;
    r.confirmationFound = true;
    r.result = BidResult::Sending;
    // Sent all the same when it cannot be written: the bid matters more than its record.
    if (!BidJournal::append(BidJournal::defaultPath(), r)) {
        const QByteArray line = "The bid journal " + BidJournal::defaultPath().toLocal8Bit()
            + " cannot be written: " + BidJournal::formatLine(r).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    }
    emit listChanged();
}

void BiddingController::followSentBids(const QList<BidRecord>& unsettledRuns)
{
    // Runs whose auction ended (or ends) while the program was not running: their results are read too.
    QList<BidRecord> unsettled = unsettledRuns;
    // Adds journal runs awaiting results, going back kResultsFollowedDays (7) days from the local
    // time now.
    unsettled += BidJournal::awaitingResults(
        BidJournal::defaultPath(), Clock::system().localNow().addDays(-kResultsFollowedDays));
    if (unsettled.isEmpty())
        return;
    // Single-shot: following starts on the first synchronised signal only, whatever its result.
    // m_sentBids is checked at that point, since it exists only once setBrowser has run.
    connect(
        &m_clock, &SiteClock::synchronised, this,
        [this, unsettled] {
            for (const BidRecord& r : unsettled) {
                if (m_sentBids)
                    m_sentBids->follow(r);
            }
        },
        Qt::SingleShotConnection);
}

} // namespace quillet
