#pragma once
// Renews the user's sign-in when an item page shows the site wants it: signs
// out and in again on a page of its own, driven by the page's signals. Runs
// beside the bid runs; the sign-in gate keeps it from signing in while a run
// does (the run's sign-in then serves).
#include <QObject>
#include <QPointer>

#include "bidding/SignInGate.h"
#include <QTimer>
#include <functional>

class QWebEngineProfile;

namespace quillet {

class BrowserPage;

class SignInRenewal final : public QObject {
    Q_OBJECT
public:
    static const QString kLoginRequired;
    static const QString kSignedInAgain;
    static constexpr int kTries = 3;
    static constexpr int kSettleMs = 15'000;
    static constexpr int kPageBoundMs = 60'000;

    struct Context {
        std::function<QWebEngineProfile&()> profile;
        std::function<QString()> signInBase;
        std::function<QString()> userName;
        std::function<QString()> password;
        SignInGate* gate = nullptr;
    };

    explicit SignInRenewal(Context context, QObject* parent = nullptr);
    ~SignInRenewal() override;

    // Starts a renewal unless one, or a run's sign-in, is under way; returns at once.
    void start();
    bool running() const { return m_running; }
    BrowserPage* page() const { return m_page; }
    void setPageBoundMs(int ms) { m_pageBoundMs = ms; }

signals:
    void statusText(const QString& text);
    // true when the sign-in form was sent and the site answered it.
    void ended(bool ok);

private:
    void loadSignOutPage();
    void signOutPageLoaded();
    void lookForForm();
    void finish(bool ok);

    Context m_context;
    // The gate belongs to the bid runner, which may go first at the end.
    QPointer<SignInGate> m_gate;
    BrowserPage* m_page = nullptr;
    enum class Step { Idle, LoadingSignOut, Settling, Answering, Resting } m_step = Step::Idle;
    int m_tries = 0;
    bool m_running = false;
    int m_pageBoundMs = kPageBoundMs;
    QTimer m_bound;
};

} // namespace quillet
