#include "upkeep/VersionCheck.h"

#include "retrieval/HttpTransfer.h"
#include "store/Preferences.h"

namespace quillet {

QString versionFileUrl(const QString& vendorBase)
{
    return vendorBase.isEmpty() ? QString() : vendorBase + QStringLiteral("/download/version.txt");
}

QString downloadPageUrl(const QString& vendorBase)
{
    return vendorBase.isEmpty() ? QString() : vendorBase + QStringLiteral("/download.htm");
}

bool announcesNewerRelease(const QString& publishedText)
{
    return numericValue(publishedText) > kReleaseNumber;
}

VersionCheck::VersionCheck(FetchText fetch, std::function<QString()> vendorBase, QObject* parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
    , m_vendorBase(std::move(vendorBase))
{
}

bool VersionCheck::minutePassed(bool bidRunning)
{
    if (m_ticks < kMinutesBetweenChecks)
        ++m_ticks;
    if (bidRunning || m_ticks < kMinutesBetweenChecks)
        return false;
    m_ticks = 0;
    return true;
}

void VersionCheck::check()
{
    const QString url = versionFileUrl(m_vendorBase ? m_vendorBase() : QString());
    if (url.isEmpty() || !m_fetch)
        return;
    if (announcesNewerRelease(m_fetch(url)))
        emit newerReleaseFound();
}

VersionCheck::FetchText fetchThrough(HttpTransfer& transfer)
{
    return [&transfer](const QString& url) {
        const HttpTransfer::Result result = transfer.fetch(url);
        const bool success = result.ok && result.httpStatus >= 200 && result.httpStatus < 300;
        return success ? result.text() : QString();
    };
}

} // namespace quillet
