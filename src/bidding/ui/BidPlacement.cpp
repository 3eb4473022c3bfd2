/*
 * Drives the embedded browser through one bid. The steps are: load the bid page with item, amount
 * and user in its address; sign in when the page holds the sign-in form; wait for the page to
 * settle; count down to the bid moment when sniping; then submit the confirmation form. A step
 * that fails returns false after fail has recorded why, and the page title, in m_result. placeBid
 * resets m_result at its start, so m_result describes only the latest run. The m_driving flag,
 * held by a Driving guard, refuses a second flow while one runs, and renewSignIn shares both the
 * flag and the sign-in step.
 */
#include "bidding/ui/BidPlacement.h"

#include "bidding/BidCountdown.h"
#include "bidding/ui/BrowserAutomation.h"
#include "bidding/ui/WebBrowser.h"
#include "common/Lifecycle.h"
#include "store/SiteAddresses.h"

namespace quillet {

const QString BidPlacement::kPreparingBid = QStringLiteral(" Preparing bid ... ");
const QString BidPlacement::kLogin = QStringLiteral(" Login ...");
const QString BidPlacement::kBidding = QStringLiteral(" Bidding ...");
const QString BidPlacement::kLoginRequired = QStringLiteral(" Login Required...");
const QString BidPlacement::kSignedInAgain = QStringLiteral(" ");

namespace {

using WaitEnd = BrowserAutomation::WaitEnd;

const QString kSignInForm = QStringLiteral("SignInForm");
const QString kPlaceBid = QStringLiteral("PlaceBid");

// Failure text for a wait that stopped early. Done is not a failure and gives an empty text.
QString whyEnded(WaitEnd end)
{
    switch (end) {
    case WaitEnd::Ending:
        return QStringLiteral("the program is ending");
    case WaitEnd::EngineFailed:
        return QStringLiteral("the browser engine failed");
    case WaitEnd::TimedOut:
        return QStringLiteral("the page did not load in time");
    case WaitEnd::Done:
        break;
    }
    return {};
}

// Marks the browser as driven for as long as it lives.
class Driving final {
public:
    // The flag is set on construction and cleared in the destructor, so every return path of a
    // flow, early failures included, frees the browser again.
    explicit Driving(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~Driving() { m_flag = false; }
    Driving(const Driving&) = delete;
    Driving& operator=(const Driving&) = delete;

private:
    bool& m_flag;
};

} // namespace

BidPlacement::BidPlacement(BrowserAutomation& automation, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_automation(automation)
    , m_clock(clock)
{
}

// Item, maximum and user each pass through encodeQueryValue before being joined into the query.
// The quantity is fixed at 1.
QString BidPlacement::bidPageAddress(
    const QString& bidBase, const QString& item, const QString& bid, const QString& user)
{
    return bidBase + QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=") + encodeQueryValue(item)
        + QStringLiteral("&maxbid=") + encodeQueryValue(bid) + QStringLiteral("&quant=1") + QStringLiteral("&user=")
        + encodeQueryValue(user);
}

QString BidPlacement::signOutAddress(const QString& signInBase)
{
    return signInBase + QStringLiteral("/ws/eBayISAPI.dll?SignOutConfirm");
}

// Always returns false, so callers can write return fail(...). It clears ranToEnd and keeps the
// title of the page shown at that moment.
bool BidPlacement::fail(const QString& why)
{
    m_result.ranToEnd = false;
    m_result.failure = why;
    m_result.answerTitle = m_automation.browser().title();
    return false;
}

// The site's sign-in form is on the current page: fill it and send it.
bool BidPlacement::signIn(const QString& userName, const QString& password)
{
    // Each browser call gives none when the page did not answer and false when the element was not
    // set. Either stops the sign-in with false, and the caller records the reason.
    WebBrowser& browser = m_automation.browser();
    emit statusText(kLogin);
    const std::optional<bool> user = browser.setElementValue(QStringLiteral("userid"), userName);
    if (!user || !*user)
        return false;
    const std::optional<bool> pass = browser.setElementValue(QStringLiteral("pass"), password);
    if (!pass || !*pass)
        return false;
    // The keep-signed-in box is unchecked only when the page offers it. Its absence is not a
    // failure; only a page that does not answer is.
    const std::optional<bool> keepOffered = m_automation.pageHasText(QStringLiteral("Keep me signed in"));
    if (!keepOffered)
        return false;
    if (*keepOffered) {
        const std::optional<bool> unchecked = browser.setElementChecked(QStringLiteral("keepMeSignInOption"), false);
        if (!unchecked || !*unchecked)
            return false;
    }
    // Checked last before sending, so a program that is ending does not send the form.
    if (Lifecycle::ending())
        return false;
    const std::optional<bool> sent = browser.submitForm(kSignInForm);
    return sent && *sent;
}

// Up to four loads until the page is complete.
bool BidPlacement::loadBidPage(const QString& address)
{
    WebBrowser& browser = m_automation.browser();
    // Engine failure or program end stops at once. A timed-out load is stopped and the ready state
    // awaited anyway, then the load is tried again. Success needs a load that finished in time
    // plus a complete ready state. After kLoadAttempts tries, the page counts as not loaded.
    for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
        const WaitEnd loaded = m_automation.navigateWait(address);
        if (loaded == WaitEnd::Ending || loaded == WaitEnd::EngineFailed)
            return fail(whyEnded(loaded));
        emit statusText(kPreparingBid);
        if (loaded == WaitEnd::TimedOut)
            browser.stopLoading();
        const WaitEnd ready = m_automation.waitForReadyState(10);
        if (ready != WaitEnd::Done)
            return fail(whyEnded(ready));
        if (loaded == WaitEnd::Done && browser.readyState() == WebBrowser::kReadyStateComplete)
            return true;
    }
    return fail(QStringLiteral("the bid page did not load"));
}

bool BidPlacement::countDown(const BidCountdown& countdown)
{
    // Sleeps in steps from nextSleepMs, measured on the monotonic clock, until the countdown is
    // due. Status text goes to both the run's label and the browser's status panel, except after
    // the step that makes it due.
    while (!countdown.due()) {
        const WaitEnd slept = m_automation.waitUntil(m_clock.monotonicMs() + countdown.nextSleepMs());
        if (slept != WaitEnd::Done)
            return fail(whyEnded(slept));
        if (!countdown.due()) {
            const QString text = countdown.statusText();
            emit statusText(text);
            emit m_automation.statusPanelText(text);
        }
    }
    return true;
}

bool BidPlacement::confirm()
{
    WebBrowser& browser = m_automation.browser();
    emit statusText(kBidding);
    browser.setSilent(true);
    if (Lifecycle::ending())
        return fail(whyEnded(WaitEnd::Ending));
    // Read before submitting, so submittedAtLocal is the moment the form was sent, not when the
    // answer came.
    const QDateTime at = m_clock.localNow();
    // None means the page did not answer, and NoSuchForm means there was no confirmation form. Any
    // other value besides Submitted goes on to the waits with confirmationSubmitted left false.
    const auto submitted = browser.submitFormIfMarked(kPlaceBid, kPlaceBid);
    if (!submitted)
        return fail(Lifecycle::ending() ? whyEnded(WaitEnd::Ending) : QStringLiteral("the bid page did not answer"));
    if (*submitted == WebBrowser::MarkedSubmit::NoSuchForm) {
        m_result.confirmationFound = true;
        return fail(QStringLiteral("the bid page has no confirmation form"));
    }
    if (*submitted == WebBrowser::MarkedSubmit::Submitted) {
        m_result.confirmationFound = true;
        m_result.confirmationSubmitted = true;
        m_result.submittedAtLocal = at;
        m_automation.setComplete(false);
    }
    const WaitEnd settled = m_automation.settle(10);
    if (settled != WaitEnd::Done)
        return fail(whyEnded(settled));
    const WaitEnd rested = m_automation.wait(5000);
    if (rested != WaitEnd::Done)
        return fail(whyEnded(rested));
    return true;
}

bool BidPlacement::placeBid(const QString& userName, const QString& password, const QString& bid, const QString& item,
    bool sniping, float lateSeconds)
{
    // Reset before the busy check, so a refused run reports only the busy failure.
    m_result = PlacementResult();
    if (m_driving)
        return fail(QStringLiteral("the browser is busy with another flow"));
    const Driving driving(m_driving);
    if (m_keepOnTop)
        m_keepOnTop();
    // Built before the page loads, which take time of their own. Only a snipe counts down on it.
    const BidCountdown countdown(m_clock, lateSeconds);
    // Without a sites hook, the addresses start from a default-constructed Sites.
    const Sites sites = m_sites ? m_sites() : Sites();

    if (!loadBidPage(bidPageAddress(sites.bid, item, bid, userName)))
        return false;
    WebBrowser& browser = m_automation.browser();
    const std::optional<QString> markup = browser.bodyMarkup();
    if (!markup)
        return fail(QStringLiteral("the bid page did not answer"));
    // The sign-in form's name in the markup shows the site wants a sign-in first. signedIn records
    // that the form was sent.
    if (markup->contains(kSignInForm)) {
        if (!signIn(userName, password))
            return fail(
                Lifecycle::ending() ? whyEnded(WaitEnd::Ending) : QStringLiteral("the sign-in form is incomplete"));
        m_result.signedIn = true;
    }
    // A five-second wait, a settle, then up to twenty for the ready state. The first of these that
    // does not end Done stops the run with its reason.
    m_automation.setComplete(false);
    WaitEnd end = m_automation.wait(5000);
    if (end == WaitEnd::Done)
        end = m_automation.settle(10);
    if (end == WaitEnd::Done)
        end = m_automation.waitForReadyState(20);
    if (end != WaitEnd::Done)
        return fail(whyEnded(end));
    // Bid now skips the countdown and confirms at once.
    if (sniping && !countDown(countdown))
        return false;
    if (!confirm())
        return false;
    m_result.ranToEnd = true;
    m_result.answerTitle = browser.title();
    return true;
}

// Loads the sign-out confirmation address and expects both the user ID text and the sign-in form.
// If any is missing it returns false, and m_result is not touched.
bool BidPlacement::renewSignIn(const QString& userName, const QString& password)
{
    if (m_driving)
        return false;
    const Driving driving(m_driving);
    emit statusText(kLoginRequired);
    const Sites sites = m_sites ? m_sites() : Sites();
    const BrowserAutomation::Found found
        = m_automation.navigateFind(signOutAddress(sites.signIn), QStringLiteral("Ebay User ID"), 15, 3);
    if (!found.found)
        return false;
    const std::optional<QString> markup = m_automation.browser().bodyMarkup();
    if (!markup || !markup->contains(kSignInForm))
        return false;
    // The current document is forgotten before signing in, so waitForDocument waits for the site's
    // answer to the form rather than the page already loaded.
    m_automation.forgetDocument();
    if (!signIn(userName, password))
        return false;
    // The renewal is done when the site has answered the form (its cookie set).
    if (m_automation.waitForDocument() != WaitEnd::Done)
        return false;
    // A one-second rest after the answer before the status is set to kSignedInAgain.
    if (m_automation.wait(1000) != WaitEnd::Done)
        return false;
    emit statusText(kSignedInAgain);
    return true;
}

} // namespace quillet
