#pragma once
// One bid run on a page of its own: reads the item page, loads the bid page,
// signs in when the site asks (one run at a time, the others then find
// themselves signed in), counts down to the bid moment and confirms (the
// browser sends a plain confirmation form it read before the moment, else the
// page submits it). Every
// step is driven by the page's signals and by timers, never by a nested
// event loop, and every wait is bounded by the auction's end.
#include "bidding/BidMoment.h"
#include "bidding/BidResult.h"
#include "bidding/BidRuns.h"
#include "bidding/RunStartCheck.h"
#include "browser/ui/BrowserPage.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;
class QWebEngineProfile;

namespace quillet {

class NetworkSession;
class SignInGate;

// What the runs share: where the site is, who the user is, the clocks.
struct BidRunContext {
    std::function<QWebEngineProfile&()> profile;
    NetworkSession* session = nullptr; // the item page read
    std::function<QString(const QString& item)> itemPageUrl;
    std::function<QString()> bidBase;
    std::function<QString()> userName;
    std::function<QString()> password;
    std::function<QDateTime()> siteNow; // to the millisecond
    std::function<qint64()> leadMs;
    std::function<double()> thresholdSeconds; // a snipe's start: lead + preparation
    std::function<std::optional<QDateTime>(const QString& item)> rowEnd;
    // Milliseconds left for a row that counts by its item page's time left
    // (the site's time page disagrees with it); none for the others. May be empty.
    std::function<std::optional<qint64>(const QString& item)> rowMsLeftByPage;
    // Measures the site clock again; measured() comes when it has ended.
    std::function<void(std::function<void()> measured)> measureClock;
    // The row's "My Max Bid" cell now; none once the row is removed.
    std::function<std::optional<QString>(const QString& item)> rowMaxBid;
    // False once a won auction stops sniping ("Don't Snipe after first Win.").
    std::function<bool()> snipeAllowed;
    // Another row of the item's snipe group is won.
    std::function<bool(const QString& item)> groupWon;
    // Right before a confirmation leaves: the record that it may have left
    // goes to the disk first. May be empty.
    std::function<void(const BidRequest&)> confirming;
    BrowserPage::NavigationGuard guard;
    SignInGate* gate = nullptr;
    const Clock* clock = nullptr;
};

class PageBidRun final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLoadAttempts = 4;
    static constexpr qint64 kPageBoundMs = 60'000;
    static constexpr qint64 kItemReadBoundMs = 20'000;
    static constexpr qint64 kItemReadReserveMs = 15'000;
    // The most a run waits for the site clock's new measurement when the item
    // page disagrees with it; then the page counts.
    static constexpr qint64 kMeasureBoundMs = 5'000;
    static constexpr qint64 kAnswerBoundMs = 15'000;
    // The confirmation form is read again this long before the send: a page
    // whose own script changed or removed it meanwhile is seen.
    static constexpr qint64 kFormCheckMs = 1'000;
    // A new maximum reloads the bid page only with this much time to its moment.
    static constexpr qint64 kReloadReserveMs = 10'000;

    static const QString kPreparingBid;
    static const QString kLogin;
    static const QString kBidding;

    PageBidRun(BidRunContext& context, const BidRequest& request, BidRuns::Done done, QObject* parent = nullptr);
    ~PageBidRun() override;

    void start();
    const BidRequest& request() const { return m_request; }
    BrowserPage* page() const { return m_page; }
    // Until this run's confirmation: none while unknown, zero or less once due.
    std::optional<qint64> msUntilMoment() const;
    bool finished() const { return m_finished; }
    // The site clock was measured anew: the moment follows it.
    void siteClockChanged();
    // The program is ending: the run ends where it is, sending nothing more.
    void abandon();
    // The user cancels the run (the mini browser's "Abort"); too late once confirming.
    void abort();

signals:
    void statusText(const QString& text);
    void countdownText(const QString& text);
    void momentChanged();
    void ended();

private:
    enum class Step {
        Idle,
        ReadingItem,
        LoadingBidPage,
        WaitingForSignIn,
        SigningIn,
        Ready,
        Confirming,
        Answered,
        Done
    };

    void readItemPage();
    void itemPageRead(QNetworkReply* reply);
    void judgeItemPage(const RunStartFacts& facts, bool clockMeasuredAgain, qint64 readAtMs);
    void loadBidPage();
    void pageLoaded(bool ok);
    void loadTimedOut();
    void inspectBidPage();
    void signIn();
    void signInAnswered();
    void ready();
    void countDown();
    void armMoment();
    void showCountdown();
    void noteLoadTransit();
    void readConfirmationForm();
    void confirm();
    void armAnswerBound();
    void confirmationSent(const std::optional<QVariant>& answer);
    void answerCame(bool ok);
    void anchorTo(const QDateTime& siteEnd);
    void armEndWatch();
    bool followTheRow();
    void cancel(const QString& why);
    void standDownForGroup();
    void auctionEnded();
    void missed(const QString& why, BidResult result = BidResult::Missed);
    void fail(const QString& why, BidResult result = BidResult::Failed);
    void finish(PlacementOutcome outcome);
    void evaluate(const QString& script, BrowserPage::Answer answer);
    void setStep(Step step);

    BidRunContext& m_context;
    BidRequest m_request;
    BidRuns::Done m_done;
    BidMoment m_moment;
    std::optional<QDateTime> m_siteEnd; // the end counted to, when known on the site clock
    QPointer<QNetworkReply> m_itemReply;
    BrowserPage* m_page = nullptr;
    Step m_step = Step::Idle;
    int m_attempt = 0;
    int m_signInsAtLoad = 0; // the gate's count of sign-ins when the bid page was asked for
    bool m_signInSent = false;
    bool m_confirmationGone = false; // the form was submitted; its answer decides
    bool m_answerLoading = false; // a load began after the submission
    bool m_finished = false;
    // The confirmation form as read before the countdown, when the browser
    // can send it itself; the reads of an earlier page are told apart.
    std::optional<FormPost> m_formPost;
    int m_formReads = 0;
    QString m_note;
    PlacementOutcome m_outcome;
    QTimer m_stepBound; // the bound of the current wait
    QTimer m_textTimer; // the countdown text, when its number changes
    QTimer m_momentTimer; // the confirmation
    QTimer m_formCheck; // the confirmation form's last read before it
    qint64 m_loadStartedMs = -1; // the bid page load under way, for its transit
    QString m_shownCountdown;
    QTimer m_endTimer; // the auction's end
    QMetaObject::Connection m_gateWait;
};

} // namespace quillet
