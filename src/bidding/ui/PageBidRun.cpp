#include "bidding/ui/PageBidRun.h"

#include "bidding/BidResult.h"
#include "bidding/PageTimeLeftCheck.h"
#include "bidding/SignInGate.h"
#include "bidding/SnipeGroups.h"
#include "bidding/ui/SignInForm.h"
#include "browser/FormPost.h"
#include "common/Lifecycle.h"
#include "common/Windows1252.h"
#include "retrieval/NetworkSession.h"
#include "site/BidAddresses.h"
#include "site/DateReaders.h"
#include "site/ItemPage.h"
#include "site/PageMarkers.h"
#include "watchlist/WatchRow.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <utility>

namespace quillet {

const QString PageBidRun::kPreparingBid = QStringLiteral(QT_TRANSLATE_NOOP("StatusRow", " Preparing bid ... "));
const QString PageBidRun::kLogin = QStringLiteral(QT_TRANSLATE_NOOP("StatusRow", " Login ..."));
const QString PageBidRun::kBidding = QStringLiteral(QT_TRANSLATE_NOOP("StatusRow", " Bidding ..."));

namespace {

const QString kSignInForm = signInFormFields().form;
const QString kPlaceBid = bidFormName();
// An item page is small; a run reads no more than this of it.
constexpr qint64 kItemPageMaxBytes = 4LL * 1024 * 1024;

int boundedMs(qint64 ms)
{
    return int(std::clamp<qint64>(ms, 0, 24LL * 3600 * 1000));
}

} // namespace

PageBidRun::PageBidRun(BidRunContext& context, const BidRequest& request, BidRuns::Done done, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_request(request)
    , m_done(std::move(done))
    , m_moment(*context.clock, context.leadMs())
{
    for (QTimer* timer : { &m_stepBound, &m_momentTimer, &m_formCheck, &m_endTimer }) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    // The countdown wakes once a second for its text, and the precise timer
    // once or twice for the send; nothing else runs while it waits.
    m_textTimer.setSingleShot(true);
    m_textTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_textTimer, &QTimer::timeout, this, [this] {
        if (followTheRow())
            showCountdown();
    });
    connect(&m_momentTimer, &QTimer::timeout, this, [this] {
        // A timer may fire a hair early: sleep again for what is left.
        if (m_moment.msUntilSend() > 0)
            armMoment();
        else
            confirm();
    });
    connect(&m_formCheck, &QTimer::timeout, this, [this] {
        if (m_step == Step::Ready)
            readConfirmationForm();
    });
    connect(&m_endTimer, &QTimer::timeout, this, [this] {
        if (m_moment.msUntilEnd() > 0)
            m_endTimer.start(boundedMs(m_moment.msUntilEnd()));
        else
            auctionEnded();
    });
}

PageBidRun::~PageBidRun()
{
    if (m_context.gate)
        m_context.gate->leave(this);
    if (m_itemReply)
        m_itemReply->abort();
}

std::optional<qint64> PageBidRun::msUntilMoment() const
{
    if (!m_request.sniping)
        return 0;
    if (!m_moment.anchored())
        return std::nullopt;
    return m_moment.msUntilMoment();
}

void PageBidRun::setStep(Step step)
{

    m_step = step;
    m_stepBound.stop();
    m_stepBound.disconnect();
}

void PageBidRun::start()
{
    // A row that counts by its item page keeps to it: the site clock's
    // offset does not move its moment.
    const std::optional<qint64> byPage
        = m_context.rowMsLeftByPage ? m_context.rowMsLeftByPage(m_request.item) : std::nullopt;
    if (byPage) {
        m_siteEnd.reset();
        m_moment.anchorToMsLeft(*byPage);
    } else if (const std::optional<QDateTime> end = m_context.rowEnd(m_request.item)) {
        anchorTo(*end);
    }
    readItemPage();
}

void PageBidRun::anchorTo(const QDateTime& siteEnd)
{
    if (!siteEnd.isValid())
        return;
    m_siteEnd = siteEnd;
    m_moment.anchorToEnd(siteEnd, m_context.siteNow());
    armEndWatch();
}

void PageBidRun::armEndWatch()
{
    // While the item page is read the end may yet move: the watch starts after it.
    if (m_step <= Step::ReadingItem)
        return;
    m_endTimer.start(boundedMs(m_moment.msUntilEnd()));
    if (m_momentTimer.isActive())
        armMoment();
    emit momentChanged();
}

void PageBidRun::siteClockChanged()
{
    if (m_finished || !m_siteEnd || m_step >= Step::Confirming)
        return;
    m_moment.anchorToEnd(*m_siteEnd, m_context.siteNow());
    armEndWatch();
}

// The item page says whether the auction still runs and when it ends; a read
// that fails or hangs leaves the row's end time to count to.
void PageBidRun::readItemPage()
{
    setStep(Step::ReadingItem);
    if (!m_context.session || !m_context.itemPageUrl) {
        loadBidPage();
        return;
    }
    QNetworkRequest request { QUrl(m_context.itemPageUrl(m_request.item)) };
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_itemReply = m_context.session->manager().get(request);
    connect(m_itemReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kItemPageMaxBytes && m_itemReply)
            m_itemReply->abort();
    });
    const qint64 readAt = m_context.clock->monotonicMs();
    connect(m_itemReply, &QNetworkReply::finished, this, [this, readAt] {
        QNetworkReply* reply = m_itemReply;
        if (!reply || m_step != Step::ReadingItem)
            return;
        reply->deleteLater();
        m_itemReply = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            loadBidPage();
            return;
        }
        const ItemPageFields fields = parseItemPage(decodeWindows1252(reply->readAll()));
        RunStartFacts facts;
        facts.pageTimeLeft = fields.timeLeft;
        facts.pageEnd = readItemEndDate(fields.endDate);
        facts.rowEnd = m_context.rowEnd(m_request.item);
        facts.sniping = m_request.sniping;
        facts.thresholdSeconds = m_context.thresholdSeconds();
        judgeItemPage(facts, false, readAt);
    });
    // A snipe keeps time for its bid page: the read gets what is left before that.
    qint64 bound = kItemReadBoundMs;
    if (m_request.sniping && m_moment.anchored())
        bound = std::clamp<qint64>(m_moment.msUntilMoment() - kItemReadReserveMs, 3000, kItemReadBoundMs);
    m_stepBound.start(boundedMs(bound));
    connect(&m_stepBound, &QTimer::timeout, this, [this] {
        if (m_itemReply) {
            QNetworkReply* reply = m_itemReply;
            m_itemReply = nullptr;
            reply->abort();
            reply->deleteLater();
        }
        loadBidPage();
    });
}

void PageBidRun::judgeItemPage(const RunStartFacts& readFacts, bool clockMeasuredAgain, qint64 readAtMs)
{
    if (m_finished)
        return;
    RunStartFacts facts = readFacts;
    facts.siteNow = m_context.siteNow();
    RunStartVerdict verdict = RunStartCheck::check(facts);
    using Kind = RunStartVerdict::Kind;
    if (verdict.kind == Kind::ClockDisagrees && !clockMeasuredAgain && m_context.measureClock) {
        // The read's own bound is over: the measurement gets one of its own,
        // short of the moment the page's time left gives, and the page is
        // judged again when either ends.
        setStep(Step::ReadingItem);
        QPointer<PageBidRun> self(this);
        auto judged = std::make_shared<bool>(false);
        const auto judgeAgain = [self, readFacts, readAtMs, judged] {
            if (!self || *judged)
                return;
            *judged = true;
            self->judgeItemPage(readFacts, true, readAtMs);
        };
        qint64 bound = kMeasureBoundMs;
        if (verdict.pageMsLeft) {
            const qint64 toMoment = msLeftByPage(*verdict.pageMsLeft, readAtMs, m_context.clock->monotonicMs())
                - m_moment.leadMs() - BidMoment::kBeforeLeadMs - kReloadReserveMs;
            bound = std::clamp<qint64>(toMoment, 0, kMeasureBoundMs);
        }
        connect(&m_stepBound, &QTimer::timeout, this, judgeAgain);
        m_stepBound.start(boundedMs(bound));
        m_context.measureClock(judgeAgain);
        return;
    }
    switch (verdict.kind) {
    case Kind::Ended:
        missed(QStringLiteral("the auction has ended"), BidResult::Ended);
        return;
    case Kind::NotYetDue: {
        PlacementOutcome outcome;
        outcome.backToArmed = true;
        outcome.status = QStringLiteral(QT_TRANSLATE_NOOP("StatusRow", " Snipe armed again: the auction ends later "));
        finish(outcome);
        return;
    }
    case Kind::ClockDisagrees:
        if (verdict.pageMsLeft) {
            m_siteEnd.reset();
            m_moment.anchorToMsLeft(msLeftByPage(*verdict.pageMsLeft, readAtMs, m_context.clock->monotonicMs()));
            armEndWatch();
            m_note = QStringLiteral("the site clock disagreed with the item page's time left; counted by the page");
        }
        break;
    case Kind::Go:
        anchorTo(*verdict.end);
        break;
    case Kind::Unknown:
        break;
    }
    if (m_moment.ended()) {
        missed(QStringLiteral("the auction has ended"), BidResult::Ended);
        return;
    }
    loadBidPage();
}

void PageBidRun::loadBidPage()
{
    if (m_finished)
        return;
    if (Lifecycle::ending()) {
        fail(QStringLiteral("the program is ending"));
        return;
    }
    if (!m_page) {
        m_page = new BrowserPage(m_context.profile(), this);
        m_page->setSilent(true);
        m_page->setNavigationGuard(m_context.guard);
        connect(m_page, &BrowserPage::documentComplete, this, [this](const QUrl&, bool ok) { pageLoaded(ok); });
        // Only a load that starts after the confirmation went can be its answer.
        connect(m_page, &BrowserPage::downloadBegin, this, [this] {
            if (m_step == Step::Confirming)
                m_answerLoading = true;
        });
        connect(
            m_page, &BrowserPage::engineFailed, this, [this] { fail(QStringLiteral("the browser engine failed")); });
        emit momentChanged(); // the page can be shown now
    }
    setStep(Step::LoadingBidPage);
    m_signInsAtLoad = m_context.gate ? m_context.gate->signIns() : 0;
    if (m_moment.anchored() && !m_endTimer.isActive())
        armEndWatch();
    ++m_attempt;
    m_formPost.reset();
    ++m_formReads;
    m_loadStartedMs = m_context.clock->monotonicMs();
    m_page->navigate(bidPageAddress(m_context.bidBase(), m_request.item, m_request.amount, m_context.userName()));
    qint64 bound = kPageBoundMs;
    if (m_moment.anchored())
        bound = std::min(bound, std::max<qint64>(0, m_moment.msUntilEnd()));
    connect(&m_stepBound, &QTimer::timeout, this, &PageBidRun::loadTimedOut);
    m_stepBound.start(boundedMs(bound));
}

void PageBidRun::loadTimedOut()
{
    if (m_step != Step::LoadingBidPage && m_step != Step::SigningIn)
        return;
    m_page->stopLoading();
    if (m_step == Step::SigningIn) {
        fail(QStringLiteral("the site did not answer the sign-in"));
        return;
    }
    emit statusText(kPreparingBid);
    if (m_attempt < kLoadAttempts && !m_moment.ended())
        loadBidPage();
    else
        inspectBidPage(); // goes on with whatever page is there
}

void PageBidRun::pageLoaded(bool ok)
{
    if (m_step == Step::LoadingBidPage) {
        emit statusText(kPreparingBid);
        if (!ok) {
            // Nothing answered (refused, reset): the next attempt, or the site is unreachable.
            if (m_attempt < kLoadAttempts && !m_moment.ended())
                loadBidPage();
            else
                fail(QStringLiteral("the bid page could not be loaded"), BidResult::Unreachable);
            return;
        }
        noteLoadTransit();
        setStep(Step::Ready);
        inspectBidPage();
    } else if (m_step == Step::SigningIn) {
        if (ok)
            noteLoadTransit();
        signInAnswered();
    } else if (m_step == Step::Confirming) {
        answerCame(ok);
    }
}

// Half a bid page load's round trip (the way out to the site, the answer
// back through the renderer) stands for the way a confirmation takes.
void PageBidRun::noteLoadTransit()
{
    if (m_loadStartedMs < 0)
        return;
    m_moment.noteTransit((m_context.clock->monotonicMs() - m_loadStartedMs) / 2);
    m_loadStartedMs = -1;
}

void PageBidRun::evaluate(const QString& script, BrowserPage::Answer answer)
{
    QPointer<PageBidRun> self(this);
    m_page->evaluate(script, [self, answer = std::move(answer)](const std::optional<QVariant>& value) {
        if (self && !self->m_finished)
            answer(value);
    });
}

void PageBidRun::inspectBidPage()
{
    setStep(Step::Ready);
    evaluate(BrowserPage::pageTextsScript(), [this](const std::optional<QVariant>& texts) {
        if (!texts) {
            fail(Lifecycle::ending() ? QStringLiteral("the program is ending")
                                     : QStringLiteral("the bid page did not answer"));
            return;
        }
        const QStringList page = texts->toStringList();
        const QString markup = page.value(0);
        if (markup.contains(kSignInForm) && !m_signInSent) {
            // Another flow signed in since this page was asked for: its sign-in serves.
            if (m_context.gate->signIns() != m_signInsAtLoad) {
                m_attempt = 0;
                loadBidPage();
                return;
            }
            signIn();
            return;
        }
        // A page without the confirmation form that tells why (too low, ended,
        // invalid) ends the run now, long before its moment.
        if (!markup.contains(kPlaceBid)) {
            if (const std::optional<BidResult> told = readSiteAnswer(m_page->title(), page.value(1))) {
                PlacementOutcome outcome;
                outcome.completed = true;
                outcome.result = *told;
                outcome.failure = QStringLiteral("the bid page says: ") + m_page->title();
                outcome.answerTitle = m_page->title();
                finish(outcome);
                return;
            }
        }
        ready();
    });
}

// The site's sign-in form is on the page: fill it and send it, unless another
// run is signing in right now; then this one loads its page again afterwards.
void PageBidRun::signIn()
{
    if (!m_context.gate->enter(this)) {
        setStep(Step::WaitingForSignIn);
        m_gateWait = connect(m_context.gate, &SignInGate::freed, this, [this] {
            disconnect(m_gateWait);
            m_attempt = 0;
            loadBidPage();
        });
        return;
    }
    setStep(Step::SigningIn);
    emit statusText(kLogin);
    m_loadStartedMs = m_context.clock->monotonicMs();
    QPointer<PageBidRun> self(this);
    sendSignInForm(*m_page, m_context.userName(), m_context.password(), [self](const SignInFormResult& result) {
        if (!self || self->m_finished)
            return;
        if (result.kind == SignInFormResult::Kind::Refused) {
            self->missed(result.refusal, BidResult::SignInRefused);
            return;
        }
        if (result.kind != SignInFormResult::Kind::Sent) {
            self->fail(QStringLiteral("the sign-in form is incomplete"));
            return;
        }
        self->m_signInSent = true;
        qint64 bound = kPageBoundMs;
        if (self->m_moment.anchored())
            bound = std::min(bound, std::max<qint64>(0, self->m_moment.msUntilEnd()));
        connect(&self->m_stepBound, &QTimer::timeout, self, &PageBidRun::loadTimedOut);
        self->m_stepBound.start(boundedMs(bound));
    });
}

// The site answered the sign-in with the bid page (or the form again).
void PageBidRun::signInAnswered()
{
    setStep(Step::Ready);
    evaluate(BrowserPage::bodyMarkupScript(), [this](const std::optional<QVariant>& markup) {
        if (!markup) {
            fail(QStringLiteral("the bid page did not answer"));
            return;
        }
        if (markup->toString().contains(kSignInForm)) {
            missed(QStringLiteral("the site refused the sign-in"), BidResult::SignInRefused);
            return;
        }
        // Signed in: the gate opens only now, so no other flow signs in again meanwhile.
        m_context.gate->signedIn();
        m_context.gate->leave(this);
        // The page the site came back with may tell already (too low, ended).
        inspectBidPage();
    });
}

void PageBidRun::ready()
{
    setStep(Step::Ready);
    if (m_request.sniping && m_moment.anchored() && !m_moment.due()) {
        readConfirmationForm();
        countDown();
        return;
    }
    confirm();
}

// Under load every hop to the page's renderer waits for a CPU: the form is
// read when the page is ready and again shortly before the moment, so that
// at the moment the browser sends it without the renderer. Until a read's
// answer comes, or when the form is gone or not a plain one, the moment has
// the page submit it (and tell what it finds) as before.
void PageBidRun::readConfirmationForm()
{
    m_formPost.reset();
    const int read = ++m_formReads;
    const QUrl page = m_page->url();
    evaluate(
        BrowserPage::readFormScript(kPlaceBid, kPlaceBid), [this, read, page](const std::optional<QVariant>& form) {
            if (!form || read != m_formReads || m_step != Step::Ready || m_page->busy() || m_page->url() != page)
                return;
            m_formPost = plainFormPost(form->toMap(), page);
        });
}

void PageBidRun::countDown()
{
    m_shownCountdown.clear();
    showCountdown();
    armMoment();
}

void PageBidRun::showCountdown()
{
    const QString text = m_moment.statusText();
    if (text != m_shownCountdown) {
        m_shownCountdown = text;
        emit countdownText(text);
    }
    // A hair after the number changes, so that the new one is shown.
    if (m_moment.msUntilMoment() > 0)
        m_textTimer.start(boundedMs(m_moment.msUntilTextChanges() + 1));
}

// One precise sleep to the send; the aim may move it (a new transit, a new
// reading of the site clock).
void PageBidRun::armMoment()
{
    m_momentTimer.start(boundedMs(m_moment.msUntilSend()));
    const qint64 untilCheck = m_moment.msUntilSend() - kFormCheckMs;
    if (untilCheck > 0)
        m_formCheck.start(boundedMs(untilCheck));
}

void PageBidRun::confirm()
{
    if (m_finished || m_step >= Step::Confirming)
        return;
    m_textTimer.stop();
    m_momentTimer.stop();
    m_formCheck.stop();
    if (Lifecycle::ending()) {
        fail(QStringLiteral("the program is ending"));
        return;
    }
    if (m_moment.ended()) {
        missed(QStringLiteral("the auction ended before the bid page was ready"));
        return;
    }
    if (m_request.sniping && m_context.snipeAllowed && !m_context.snipeAllowed()) {
        missed(QStringLiteral("a watched auction has been won: sniping is stopped"), BidResult::Cancelled);
        return;
    }
    // Another auction of the group may have ended won seconds ago.
    if (m_request.sniping && m_context.groupWon && m_context.groupWon(m_request.item)) {
        standDownForGroup();
        return;
    }
    // The user may have taken the bid back or changed it up to this instant.
    if (!followTheRow())
        return;
    setStep(Step::Confirming);
    emit statusText(kBidding);
    if (m_context.confirming)
        m_context.confirming(m_request);
    m_outcome.submittedAt = m_context.clock->localNow();
    ++m_formReads;
    std::optional<FormPost> post = std::exchange(m_formPost, std::nullopt);
    // The form read last goes from the browser itself, once, while its page is still the one shown;
    // it has left as a sent form has when the page's script answers 1.
    if (post && !m_page->busy() && m_page->url() == post->page) {
        m_page->postForm(*post);
        confirmationSent(QVariant(1));
        armAnswerBound();
        return;
    }
    m_page->evaluate(BrowserPage::submitFormIfMarkedScript(kPlaceBid, kPlaceBid),
        [self = QPointer<PageBidRun>(this)](const std::optional<QVariant>& answer) {
            if (self && !self->m_finished)
                self->confirmationSent(answer);
        });
    armAnswerBound();
}

// The answer is waited for a bounded time, whatever the script said.
void PageBidRun::armAnswerBound()
{
    connect(&m_stepBound, &QTimer::timeout, this, [this] {
        if (m_confirmationGone) {
            m_outcome.failure = QStringLiteral("the site did not answer the confirmation in time");
            m_outcome.result = BidResult::NoAnswer;
        }
        m_outcome.completed = true;
        m_outcome.answerTitle = m_page->title();
        finish(m_outcome);
    });
    m_stepBound.start(int(kAnswerBoundMs));
}

void PageBidRun::confirmationSent(const std::optional<QVariant>& answer)
{
    // The site's answer came first: it tells.
    if (m_step == Step::Answered)
        return;
    if (!answer) {
        m_outcome.submittedAt = QDateTime();
        fail(Lifecycle::ending() ? QStringLiteral("the program is ending")
                                 : QStringLiteral("the bid page did not answer"));
        return;
    }
    switch (answer->toInt()) {
    case 1:
        // Sent; it counts as submitted once the site has answered it.
        m_outcome.confirmationFound = true;
        m_outcome.confirmationLeft = true;
        m_confirmationGone = true;
        break;
    case 0: { // no confirmation form: nothing was sent, the run still ends as usual
        m_outcome.submittedAt = QDateTime();
        m_stepBound.stop();
        m_outcome.completed = true;
        m_outcome.answerTitle = m_page->title();
        // The page may say why (too low, ended); what it says of a sent bid cannot hold.
        const std::optional<BidResult> told = readSiteAnswer(m_outcome.answerTitle, QString());
        if (told == BidResult::TooLow || told == BidResult::Ended) {
            m_outcome.result = told;
            m_outcome.failure = QStringLiteral("the bid page says: ") + m_outcome.answerTitle;
        } else {
            m_outcome.failure = QStringLiteral("the site showed no bid confirmation form");
        }
        finish(m_outcome);
        break;
    }
    default:
        m_outcome.submittedAt = QDateTime();
        m_outcome.confirmationFound = true;
        fail(QStringLiteral("the bid page has no confirmation form"));
        break;
    }
}

// The site's answer is on the page: what it says is the outcome, told as soon
// as it is read.
void PageBidRun::answerCame(bool ok)
{
    if (!m_answerLoading)
        return;
    // The script's own answer may come after the page's.
    m_confirmationGone = true;
    m_outcome.confirmationFound = true;
    m_outcome.confirmationLeft = true;
    setStep(Step::Answered);
    m_outcome.completed = true;
    m_outcome.answerTitle = m_page->title();
    if (!ok) {
        m_outcome.result = BidResult::Unreachable;
        m_outcome.failure = QStringLiteral("the site could not be reached with the confirmation");
        finish(m_outcome);
        return;
    }
    m_outcome.confirmationSubmitted = true;
    evaluate(BrowserPage::pageTextsScript(), [this](const std::optional<QVariant>& texts) {
        const QString text = texts ? texts->toStringList().value(1) : QString();
        m_outcome.answerTitle = m_page->title();
        m_outcome.result = readSiteAnswer(m_outcome.answerTitle, text);
        if (!m_outcome.result) {
            m_outcome.result = BidResult::Failed;
            m_outcome.failure = QStringLiteral("the site's answer was not understood");
        }
        finish(m_outcome);
    });
}

// The row says what the user wants now: removed or set to another mode, the
// run is cancelled; a new maximum loads the bid page again with it when the
// moment leaves time for that, else the run is cancelled. False once the run
// no longer goes on as it was.
bool PageBidRun::followTheRow()
{
    if (!m_context.rowMaxBid)
        return true;
    const std::optional<QString> mybid = m_context.rowMaxBid(m_request.item);
    const MaxBid bid = MaxBid::fromCell(mybid.value_or(QString()));
    if (!mybid || bid.mode() != BidMode::Bid || !bid.prefixed()) {
        cancel(mybid ? QStringLiteral("the row was set to another mode") : QStringLiteral("the row was removed"));
        return false;
    }
    const QString amount = bid.amount();
    if (amount == m_request.amount)
        return true;
    if (m_request.sniping && m_moment.anchored() && m_moment.msUntilMoment() < kReloadReserveMs) {
        cancel(QStringLiteral("the maximum was changed too close to the bid moment to load the bid page again"));
        return false;
    }
    m_request.amount = amount;
    m_textTimer.stop();
    m_momentTimer.stop();
    m_formCheck.stop();
    m_attempt = 0;
    emit statusText(kPreparingBid);
    loadBidPage();
    return false;
}

void PageBidRun::cancel(const QString& why)
{
    PlacementOutcome outcome;
    outcome.completed = true;
    outcome.result = BidResult::Cancelled;
    outcome.failure = why;
    outcome.status = QStringLiteral(QT_TRANSLATE_NOOP("StatusRow", " Bid cancelled "));
    finish(outcome);
}

// Nothing is sent: the row goes back to watch, as the group's armed rows did.
void PageBidRun::standDownForGroup()
{
    PlacementOutcome outcome;
    outcome.completed = true;
    outcome.result = BidResult::Cancelled;
    outcome.failure = QString::fromLatin1(SnipeGroups::kGroupWonNote);
    outcome.status = QStringLiteral(QT_TRANSLATE_NOOP("StatusRow", " Bid cancelled: Group won "));
    outcome.backToWatch = true;
    outcome.rowNote = outcome.failure;
    finish(outcome);
}

void PageBidRun::auctionEnded()
{
    if (m_finished || m_step >= Step::Confirming)
        return;
    missed(QStringLiteral("the auction ended before the bid could be confirmed"));
}

void PageBidRun::missed(const QString& why, BidResult result)
{
    PlacementOutcome outcome;
    outcome.completed = true;
    outcome.failure = why;
    outcome.result = result;
    outcome.status = QStringLiteral(" Bid not sent: ") + why + QLatin1Char(' ');
    finish(outcome);
}

void PageBidRun::fail(const QString& why, BidResult result)
{
    if (m_finished)
        return;
    PlacementOutcome outcome = m_outcome;
    outcome.completed = false;
    outcome.failure = why;
    outcome.result = result;
    // A confirmation that left without an answer seen may stand.
    if (outcome.confirmationLeft && !outcome.confirmationSubmitted && result == BidResult::Failed)
        outcome.result = BidResult::NoAnswer;
    if (m_page)
        outcome.answerTitle = m_page->title();
    finish(outcome);
}

// A snipe cut short by the program's end is armed again for the next start;
// a bid now ends as failed.
void PageBidRun::abandon()
{
    if (m_finished)
        return;
    if (m_request.sniping && m_step < Step::Confirming) {
        PlacementOutcome outcome;
        outcome.backToArmed = true;
        // Journaled all the same: the run was cut short, not due later.
        outcome.result = BidResult::Cancelled;
        outcome.failure = QStringLiteral("Quillet Sniper was ending");
        finish(outcome);
        return;
    }
    fail(QStringLiteral("the program is ending"));
}

void PageBidRun::abort()
{
    if (m_step < Step::Confirming)
        cancel(QStringLiteral("the user aborted it"));
}

void PageBidRun::finish(PlacementOutcome outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    setStep(Step::Done);
    m_textTimer.stop();
    m_momentTimer.stop();
    m_formCheck.stop();
    m_endTimer.stop();
    disconnect(m_gateWait);
    if (m_context.gate)
        m_context.gate->leave(this);
    if (m_itemReply) {
        QNetworkReply* reply = m_itemReply;
        m_itemReply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    // A page still loading stops; the site's answer, once there, stays as it is.
    if (m_page && m_page->busy())
        m_page->stopLoading();
    if (!m_note.isEmpty())
        outcome.note = m_note;
    outcome.amount = m_request.amount;
    BidRuns::Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(outcome);
    emit ended();
}

} // namespace quillet
