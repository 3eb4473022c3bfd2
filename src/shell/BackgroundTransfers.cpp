#include "shell/BackgroundTransfers.h"

namespace quillet {

BackgroundTransfers::BackgroundTransfers(QObject* parent)
    : QObject(parent)
{
    m_itemPages.setObjectName(QStringLiteral("iNet"));
    m_searchResults.setObjectName(QStringLiteral("Inet1"));
    m_timePage.setObjectName(QStringLiteral("Inet2"));
    m_versionFile.setObjectName(QStringLiteral("Inet3"));
    // Each on a manager of its own: one network thread reading every page was the pace of a full read.
    for (int i = 1; i < kItemPagesAtOnce; ++i) {
        m_moreItemPages.push_back(std::make_unique<HttpTransfer>(m_session));
        m_moreItemPages.back()->setManagerLane(i);
    }
    m_autoUpdateTimer.setObjectName(QStringLiteral("tmrCheckBids"));
    m_autoUpdateTimer.setInterval(30000);
    m_versionCheckTimer.setObjectName(QStringLiteral("Timer1"));
    m_versionCheckTimer.setInterval(60000);
    m_autoUpdateTimer.start();
    m_versionCheckTimer.start();
}

QList<HttpTransfer*> BackgroundTransfers::moreItemPageTransfers() const
{
    QList<HttpTransfer*> transfers;
    for (const std::unique_ptr<HttpTransfer>& transfer : m_moreItemPages)
        transfers.append(transfer.get());
    return transfers;
}

void BackgroundTransfers::cancelAll()
{
    for (HttpTransfer* transfer : { &m_itemPages, &m_searchResults, &m_timePage, &m_versionFile })
        transfer->cancel();
    for (const std::unique_ptr<HttpTransfer>& transfer : m_moreItemPages)
        transfer->cancel();
}

void BackgroundTransfers::stopTimers()
{
    m_autoUpdateTimer.stop();
    m_versionCheckTimer.stop();
}

} // namespace quillet
