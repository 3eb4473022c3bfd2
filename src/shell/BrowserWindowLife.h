#pragma once
// The embedded browser's life in the program: it starts on first use with
// its window hidden unless a run shows it, its cookies feed the downloads'
// jar so both share the sign-in, the bid runs and the sign-in renewal use it,
// and it closes on the way out.
#include "bidding/ui/SignInRenewal.h"

#include <QObject>
#include <memory>

class QNetworkCookieJar;

namespace quillet {

class BiddingController;
class BrowserOnDemand;
class NetworkSession;
class SettingsStore;
struct ProgramState;

class BrowserWindowLife final : public QObject {
    Q_OBJECT
public:
    BrowserWindowLife(QNetworkCookieJar& jar, SettingsStore& store, ProgramState& state, QObject* parent = nullptr);
    ~BrowserWindowLife() override;

    BrowserOnDemand& browser() { return *m_browser; }
    // Null until the runs are served.
    SignInRenewal* signInRenewal() { return m_renewal.get(); }

    // The runs' browser and what they need of the site; the renewal shares
    // their sign-in gate, so a run's sign-in and a renewal never go together.
    void serve(BiddingController& bidding, NetworkSession& session);
    // Signs in to the site again; returns at once.
    void renewSignIn();
    // The renewal goes before the runs whose gate it holds.
    void endRenewal() { m_renewal.reset(); }
    // The browser stops and its window goes; the objects stay until deleted.
    void close();

private:
    SettingsStore& m_store;
    ProgramState& m_state;
    BiddingController* m_bidding = nullptr;
    std::unique_ptr<BrowserOnDemand> m_browser;
    std::unique_ptr<SignInRenewal> m_renewal;
};

} // namespace quillet
