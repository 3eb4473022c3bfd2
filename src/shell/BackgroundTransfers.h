#pragma once
// The background work that outlives the main window: the four transfer
// instances (item pages, search results, official time, version file) over one
// shared session, the auto-update timer and the version-check timer.
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"

#include <QObject>
#include <QTimer>

namespace quillet {

class BackgroundTransfers final : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTransfers(QObject* parent = nullptr);

    NetworkSession& session() { return m_session; }
    HttpTransfer& itemPageTransfer() { return m_itemPages; }
    HttpTransfer& searchTransfer() { return m_searchResults; }
    HttpTransfer& timePageTransfer() { return m_timePage; }
    HttpTransfer& versionTransfer() { return m_versionFile; }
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
    QTimer m_autoUpdateTimer;
    QTimer m_versionCheckTimer;
};

} // namespace quillet
