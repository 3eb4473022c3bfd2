#pragma once
// Everything the running site knows, behind one lock.
#include "Accounts.h"
#include "AuctionHouse.h"
#include "FaultPlan.h"
#include "RequestLog.h"
#include "Sessions.h"
#include "SiteClock.h"

#include <QString>

#include <condition_variable>
#include <mutex>

namespace quillet::sitesim {

struct Site {
    explicit Site(std::function<qint64()> localWallMs = {})
        : clock(std::move(localWallMs))
    {
    }

    std::mutex mutex;
    SiteClock clock;
    AuctionHouse house;
    Accounts accounts;
    Sessions sessions;
    RequestLog requests;
    FaultPlan faults;
    QString versionText = QStringLiteral("170");
    QString ownBase; // "http://127.0.0.1:PORT", set once the server is bound
    QString itemBase; // base of item links in search results; ownBase when empty
    qint64 hangMaxMs = 60000;
    QString signInAction; // where the sign-in form posts; empty: the site's own address
    // The official time page may lie on its own: it runs this far from the
    // site clock the item pages use, or answers without a time or with 404.
    enum class TimePageMode { Normal, NoTime, NotFound };
    qint64 timePageSkewMs = 0;
    TimePageMode timePageMode = TimePageMode::Normal;

    // Woken at shutdown so that hung requests end at once.
    std::condition_variable shutdownSignal;
    bool shuttingDown = false;

    QString effectiveItemBase() const { return itemBase.isEmpty() ? ownBase : itemBase; }
};

} // namespace quillet::sitesim
