/*
 * Names the four transfers that share one session and the two timers, then starts both timers on
 * construction, so they count from the object's creation until stopTimers.
 */
#include "shell/BackgroundTransfers.h"

namespace quillet {

BackgroundTransfers::BackgroundTransfers(QObject* parent)
    : QObject(parent)
{
    m_itemPages.setObjectName(QStringLiteral("iNet"));
    m_searchResults.setObjectName(QStringLiteral("Inet1"));
    m_timePage.setObjectName(QStringLiteral("Inet2"));
    m_versionFile.setObjectName(QStringLiteral("Inet3"));
    m_autoUpdateTimer.setObjectName(QStringLiteral("tmrCheckBids"));
    m_autoUpdateTimer.setInterval(30000);
    m_versionCheckTimer.setObjectName(QStringLiteral("Timer1"));
    m_versionCheckTimer.setInterval(60000);
    // No caller has to start them; both repeat until stopTimers.
    m_autoUpdateTimer.start();
    m_versionCheckTimer.start();
}

void BackgroundTransfers::cancelAll()
{
    for (HttpTransfer* transfer : { &m_itemPages, &m_searchResults, &m_timePage, &m_versionFile })
        transfer->cancel();
}

void BackgroundTransfers::stopTimers()
{
    m_autoUpdateTimer.stop();
    m_versionCheckTimer.stop();
}

} // namespace quillet
