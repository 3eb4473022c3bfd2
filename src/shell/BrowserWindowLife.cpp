/*
 * Owns the on-demand browser and, once serve is called, the sign-in renewal. Each time the browser
 * window starts it gets a navigation guard built from the stored settings and an abort request
 * tied to the run in view. serve hands bidding its runs' context and builds the renewal over the
 * same gate; renewSignIn does nothing before serve.
 */
#include "shell/BrowserWindowLife.h"

#include "bidding/ui/BidRunner.h"
#include "bidding/ui/BiddingController.h"
#include "bidding/ui/BrowserForBidding.h"
#include "browser/ui/BrowserOnDemand.h"
#include "browser/ui/MiniBrowserWindow.h"
#include "browser/ui/WebBrowser.h"
#include "common/ProgramState.h"
#include "retrieval/StoredSiteAddresses.h"
#include "upkeep/BrowserSettingsCheck.h"
#include "upkeep/ui/NavigationPrompt.h"

#include <QWebEngineProfile>

namespace quillet {

BrowserWindowLife::BrowserWindowLife(QNetworkCookieJar& jar, SettingsStore& store, ProgramState& state, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_state(state)
    , m_browser(std::make_unique<BrowserOnDemand>(jar))
{
    connect(m_browser.get(), &BrowserOnDemand::started, this, [this](MiniBrowserWindow* window) {
        // The browser asks before the moves its settings ask about.
        window->browser().setNavigationGuard(
            makeNavigationGuard(readBrowserSettings(m_store), messageBoxAsker(window)));
        connect(window, &MiniBrowserWindow::abortRequested, this, [this] {
            // Before serve there is no controller and the abort does nothing; otherwise only the
            // run whose page is shown is aborted.
            if (PageBidRun* shown = m_bidding ? m_bidding->runner()->shownRun() : nullptr)
                shown->abort();
        });
    });
}

BrowserWindowLife::~BrowserWindowLife() = default;

void BrowserWindowLife::serve(BiddingController& bidding, NetworkSession& session)
{
    m_bidding = &bidding;
    BidRunContext runs;
    // Callbacks rather than values: the profile, addresses and credentials are read at each use,
    // so later store or sign-in changes reach the runs.
    runs.profile = [this]() -> QWebEngineProfile& { return m_browser->profile(); };
    runs.session = &session;
    runs.itemPageUrl = [this](const QString& item) { return storedSiteAddresses(m_store).itemPageUrl(item); };
    runs.bidBase = [this] { return storedSiteAddresses(m_store).bid(); };
    runs.userName = [this] { return m_state.userName; };
    runs.password = [this] { return m_state.password; };
    // A run's question has the browser window as its owner; the window is
    // there by then, since the run's page started the browser.
    runs.guard = makeNavigationGuard(readBrowserSettings(m_store), [this](NavigationQuestion question, const QUrl& to) {
        return messageBoxAsker(m_browser->startedWindow())(question, to);
    });
    bidding.setBrowser(browserForBidding(*m_browser), std::move(runs));

    SignInRenewal::Context renewal;
    renewal.profile = [this]() -> QWebEngineProfile& { return m_browser->profile(); };
    renewal.signInBase = [this] { return storedSiteAddresses(m_store).signIn(); };
    renewal.userName = [this] { return m_state.userName; };
    renewal.password = [this] { return m_state.password; };
    // The renewal borrows the runner's gate; endRenewal has to reset it before the bidding
    // controller goes.
    renewal.gate = &bidding.runner()->signInGate();
    m_renewal = std::make_unique<SignInRenewal>(renewal);
}

void BrowserWindowLife::renewSignIn()
{
    if (m_renewal)
        m_renewal->start();
}

void BrowserWindowLife::close()
{
    if (MiniBrowserWindow* window = m_browser->startedWindow())
        window->closeForShutdown();
}

} // namespace quillet
