/*
 * Checks from time to time whether the vendor publishes a newer release. minutePassed counts ticks
 * and says when a check is due. check fetches the version text through an injected fetcher; it
 * signals newerReleaseFound when that number is above kReleaseNumber, then checkEnded.
 * fetchThrough adapts an HttpTransfer into such a fetcher.
 */
#include "upkeep/VersionCheck.h"

#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "store/Preferences.h"

#include <QPointer>

namespace quillet {

QString versionFileUrl(const QString& vendorBase)
{
    // An empty base gives an empty URL, and an empty URL makes check skip the fetch.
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
    // The count stops at the limit, so a running bid holds a due check back, and the check fires
    // at the first tick after the bid ends.
    if (m_ticks < kMinutesBetweenChecks)
        ++m_ticks;
    if (bidRunning || m_ticks < kMinutesBetweenChecks)
        return false;
    m_ticks = 0;
    return true;
}

void VersionCheck::check()
{
    // Only one fetch runs at a time; a call while one is pending does nothing and emits no
    // checkEnded.
    if (m_checking)
        return;
    const QString url = versionFileUrl(m_vendorBase ? m_vendorBase() : QString());
    if (url.isEmpty() || !m_fetch) {
        emit checkEnded();
        return;
    }
    m_checking = true;
    // The QPointer lets the callback notice that this object was deleted before the answer came.
    m_fetch(url, [self = QPointer<VersionCheck>(this)](const QString& text) {
        if (!self)
            return;
        self->m_checking = false;
        if (announcesNewerRelease(text) && !Lifecycle::ending())
            emit self->newerReleaseFound();
        // Checked again because a slot connected to newerReleaseFound may have deleted this
        // object.
        if (self)
            emit self->checkEnded();
    });
}

VersionCheck::FetchText fetchThrough(HttpTransfer& transfer)
{
    return [&transfer](const QString& url, VersionCheck::TextDone done) {
        transfer.start(url, [done = std::move(done)](const HttpTransfer::Result& result) {
            const bool success = result.ok && result.httpStatus >= 200 && result.httpStatus < 300;
            // A failed transfer, or a status outside 200 to 299, passes empty text.
            done(success ? result.text() : QString());
        });
    };
}

} // namespace quillet
