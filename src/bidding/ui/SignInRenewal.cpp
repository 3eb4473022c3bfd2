/*
 * Renews the sign-in on a silent page of its own, one step after another, driven by timers and
 * page signals. start() enters the sign-in gate, loads the sign-out address, waits for the sign-in
 * marker, checks that the form is in the markup and hands it to sendSignInForm(). After the site's
 * answer completes a page, a one-second rest ends the renewal. m_step tells the shared
 * documentComplete handler which stage a completed load belongs to. The single m_bound timer
 * bounds each stage: it is disconnected and reconnected every time, so only the current stage's
 * timeout can fire. finish() is the only way out, and it leaves the gate.
 */
#include "bidding/ui/SignInRenewal.h"

#include "bidding/SignInGate.h"
#include "bidding/ui/SignInForm.h"
#include "browser/ui/BrowserPage.h"
#include "common/Lifecycle.h"
#include "site/BidAddresses.h"
#include "site/PageMarkers.h"

#include <QPointer>

namespace quillet {

// The leading space sets the text apart inside the status row; QT_TRANSLATE_NOOP only marks it for
// translation and leaves the stored text as written.
const QString SignInRenewal::kLoginRequired = QStringLiteral(QT_TRANSLATE_NOOP("StatusRow", " Login Required..."));
// A single space replaces the "Login Required" text once the renewal succeeds.
const QString SignInRenewal::kSignedInAgain = QStringLiteral(" ");

// m_gate is a QPointer, so it becomes null if the bid runner destroys the gate first.
SignInRenewal::SignInRenewal(Context context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_gate(m_context.gate)
{
    // Every stage starts the timer afresh with its own bound; single-shot keeps a timeout from
    // repeating into the next stage.
    m_bound.setSingleShot(true);
}

SignInRenewal::~SignInRenewal()
{
    // Leaves the gate even mid-renewal, so a destroyed renewal cannot keep a run's sign-in
    // blocked.
    if (m_gate)
        m_gate->leave(this);
}

void SignInRenewal::start()
{
    // A refused gate entry means a run's sign-in is under way; start() then does nothing and emits
    // nothing.
    if (m_running || Lifecycle::ending() || !m_gate || !m_gate->enter(this))
        return;
    m_running = true;
    m_tries = 0;
    emit statusText(kLoginRequired);
    if (!m_page) {
        // The page is made once and kept across renewals, so this handler is connected only once.
        m_page = new BrowserPage(m_context.profile(), this);
        m_page->setSilent(true);
        connect(m_page, &BrowserPage::documentComplete, this, [this] {
            if (m_step == Step::LoadingSignOut)
                signOutPageLoaded();
            else if (m_step == Step::Answering) {
                // The renewal is done when the site has answered the form (its cookie set).
                m_step = Step::Resting;
                // Drops the Answering stage's timeout, which would otherwise end the renewal as
                // failed.
                m_bound.disconnect();
                connect(&m_bound, &QTimer::timeout, this, [this] {
                    emit statusText(kSignedInAgain);
                    finish(true);
                });
                // The gate learns of the sign-in at once; success is reported only after this
                // one-second rest.
                m_bound.start(1000);
                if (m_gate)
                    m_gate->signedIn();
            }
        });
    }
    loadSignOutPage();
}

// Up to three loads, each given up to 15 s to show the sign-in page's marker.
void SignInRenewal::loadSignOutPage()
{
    // Each retry comes back through here, so a program that starts ending stops the retries.
    if (Lifecycle::ending())
        return finish(false);
    // With kTries at 3, the fourth call fails the renewal; a page without the marker also counts
    // as a try.
    if (m_tries >= kTries)
        return finish(false);
    ++m_tries;
    m_step = Step::LoadingSignOut;
    // Bypasses the cache so each try fetches the page from the site.
    m_page->navigate(signOutAddress(m_context.signInBase()), true);
    m_bound.disconnect();
    connect(&m_bound, &QTimer::timeout, this, [this] {
        // A load that has not completed within the bound is stopped and counts as a try.
        m_page->stopLoading();
        loadSignOutPage();
    });
    m_bound.start(m_pageBoundMs);
}

void SignInRenewal::signOutPageLoaded()
{
    m_step = Step::Settling;
    // The load completed, so its timeout must not start another try.
    m_bound.stop();
    lookForForm();
}

void SignInRenewal::lookForForm()
{
    // The page answers later; self turns null if this object is destroyed in the meantime.
    QPointer<SignInRenewal> self(this);
    m_page->evaluate(
        BrowserPage::anyElementContainsScript(signInPageMarker()), [self](const std::optional<QVariant>& found) {
            // m_running is false after finish(), so answers that arrive late are ignored.
            if (!self || !self->m_running)
                return;
            if (!found || !found->toBool())
                return self->loadSignOutPage();
            self->m_page->evaluate(BrowserPage::bodyMarkupScript(), [self](const std::optional<QVariant>& markup) {
                if (!self || !self->m_running)
                    return;
                // Without the form in the markup there is no retry: the renewal fails at once.
                if (!markup || !markup->toString().contains(signInFormFields().form))
                    return self->finish(false);
                sendSignInForm(*self->m_page, self->m_context.userName(), self->m_context.password(),
                    [self](const SignInFormResult& result) {
                        if (!self || !self->m_running)
                            return;
                        if (result.kind == SignInFormResult::Kind::Refused)
                            emit self->statusText(QLatin1Char(' ') + result.refusal + QLatin1Char(' '));
                        if (result.kind != SignInFormResult::Kind::Sent)
                            return self->finish(false);
                        self->m_step = Step::Answering;
                        self->m_bound.disconnect();
                        // If the site's answer never completes a page within the bound, the
                        // renewal fails.
                        connect(&self->m_bound, &QTimer::timeout, self, [self] { self->finish(false); });
                        self->m_bound.start(self->m_pageBoundMs);
                    });
            });
        });
}

void SignInRenewal::finish(bool ok)
{
    // Several stages can try to end the renewal; only the first call counts.
    if (!m_running)
        return;
    m_running = false;
    m_step = Step::Idle;
    m_bound.stop();
    // Disconnecting the timer keeps a stale stage lambda from firing during a later renewal.
    m_bound.disconnect();
    if (m_gate)
        m_gate->leave(this);
    emit ended(ok);
}

} // namespace quillet
