#include "browser/ui/BrowserProfile.h"

#include "browser/CachePurge.h"
#include "common/AppPaths.h"

#include <QWebEngineProfile>

namespace quillet {

QString browserStoragePath()
{
    return AppPaths::dataDir() + QStringLiteral("/browser");
}

std::unique_ptr<QWebEngineProfile> createBrowserProfile()
{
    auto profile = std::make_unique<QWebEngineProfile>(QStringLiteral("QuilletSniper"));
    profile->setPersistentStoragePath(browserStoragePath());
    profile->setCachePath(browserCachePath());
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    // Cookies the site marks as lasting are kept; session cookies end with the program.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}

} // namespace quillet
