#pragma once
// Placing one bid through the embedded browser, and renewing the user's
// sign-in. Both drive the browser step by step with the automation's waits and
// report their progress as status texts for the bid status line.
//
// The password reaches the site only through the sign-in form's field: it is
// never put into an address, a status text or the event log.
#include "common/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

namespace quillet {

class BrowserAutomation;

// How one placement went, for the bid run's record.
struct PlacementResult {
    bool ranToEnd = false; // false: it ended early (see failure)
    bool signedIn = false; // the site asked for the sign-in and the form was sent
    bool confirmationFound = false; // "PlaceBid" was on the page at the bid moment
    bool confirmationSubmitted = false;
    QDateTime submittedAtLocal; // local time the confirmation was sent
    QString answerTitle; // title of the page the site answered with
    QString failure; // why it ended early; empty otherwise
};

class BidPlacement final : public QObject {
    Q_OBJECT
public:
    // Base addresses (scheme://host[:port]) of the site's bid and sign-in servers.
    struct Sites {
        QString bid;
        QString signIn;
    };

    static const QString kPreparingBid;
    static const QString kLogin;
    static const QString kBidding;
    static const QString kLoginRequired;
    static const QString kSignedInAgain;
    static constexpr int kLoadAttempts = 4;

    explicit BidPlacement(
        BrowserAutomation& automation, const Clock& clock = Clock::system(), QObject* parent = nullptr);

    // Read at the start of each operation, so changed settings apply at once.
    void setSites(std::function<Sites()> sites) { m_sites = std::move(sites); }
    // Keeps the browser's window above all others (from the first placement on).
    void setKeepOnTop(std::function<void()> keepOnTop) { m_keepOnTop = std::move(keepOnTop); }

    // Opens the bid page for the item and maximum, signs in when the page asks
    // for it, when sniping waits until 118 − lateSeconds seconds after it began
    // (monotonic clock, to the millisecond), and submits the "PlaceBid" form
    // when the page has one. true when it ran to its end (whether or not the
    // form was there); false when it ended early: the page never loaded, an
    // element was missing, the engine failed, the program is ending, or the
    // browser was already driven by another flow.
    bool placeBid(const QString& userName, const QString& password, const QString& bid, const QString& item,
        bool sniping, float lateSeconds);
    const PlacementResult& lastResult() const { return m_result; }

    // Signs out and in again with these credentials. true when the sign-in
    // form was sent and its answer came; false otherwise (the status line then
    // keeps " Login Required...") or when the browser is driven by another flow.
    bool renewSignIn(const QString& userName, const QString& password);

    // A placement or a sign-in renewal drives the browser now.
    bool drivingBrowser() const { return m_driving; }

    // "<bid>/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=…&maxbid=…&quant=1&user=…", values percent-encoded.
    static QString bidPageAddress(const QString& bidBase, const QString& item, const QString& bid, const QString& user);
    // "<sign-in>/ws/eBayISAPI.dll?SignOutConfirm"
    static QString signOutAddress(const QString& signInBase);

signals:
    // For the bid status line (lblstatus3).
    void statusText(const QString& text);

private:
    bool fail(const QString& why);
    bool signIn(const QString& userName, const QString& password);
    bool loadBidPage(const QString& address);
    bool countDown(const class BidCountdown& countdown);
    bool confirm();

    BrowserAutomation& m_automation;
    const Clock& m_clock;
    std::function<Sites()> m_sites;
    std::function<void()> m_keepOnTop;
    PlacementResult m_result;
    bool m_driving = false;
};

} // namespace quillet
