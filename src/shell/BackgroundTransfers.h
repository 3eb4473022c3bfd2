#pragma once
// The background work that outlives the main window: the transfer instances
// (item pages, search results, official time, version file) over one shared
// session, the auto-update timer and the version-check timer.
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

namespace quillet {

class BackgroundTransfers final : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTransfers(QObject* parent = nullptr);

    NetworkSession& session() { return m_session; }
    HttpTransfer& itemPageTransfer() { return m_itemPages; }
    // The item page transfers beside the first, for a full refresh's pages.
    QList<HttpTransfer*> moreItemPageTransfers() const;
    HttpTransfer& searchTransfer() { return m_searchResults; }
    HttpTransfer& timePageTransfer() { return m_timePage; }
    HttpTransfer& versionTransfer() { return m_versionFile; }
    // Item pages on their way at once in a full refresh. The network manager
    // opens up to six connections to one site (as browsers do) and queues the
    // rest: four leave the time page, search and version file a connection.
    static constexpr int kItemPagesAtOnce = 4;

    // Cancels any transfer in progress: item pages, search, time, version.
    void cancelAll();

    // Every 30 s: counts towards the automatic full refresh.
    QTimer& autoUpdateTimer() { return m_autoUpdateTimer; }
    // Every minute: counts towards the new version check.
    QTimer& versionCheckTimer() { return m_versionCheckTimer; }

    // At the end of the program: both timers stop.
    void stopTimers();

private:
    NetworkSession m_session;
    HttpTransfer m_itemPages { m_session };
    HttpTransfer m_searchResults { m_session };
    HttpTransfer m_timePage { m_session };
    HttpTransfer m_versionFile { m_session };
    std::vector<std::unique_ptr<HttpTransfer>> m_moreItemPages;
    QTimer m_autoUpdateTimer;
    QTimer m_versionCheckTimer;
};

} // namespace quillet
