/*
 * Creates the profile, the cookie mirror and the mini browser window together on the first call of
 * profile() or window(), then hands out the same objects.
 */
#include "browser/ui/BrowserOnDemand.h"

#include "browser/ui/BrowserCookieMirror.h"
#include "browser/ui/BrowserProfile.h"
#include "browser/ui/MiniBrowserWindow.h"

#include <QWebEngineProfile>

namespace quillet {

BrowserOnDemand::BrowserOnDemand(QNetworkCookieJar& jar, QObject* parent)
    : QObject(parent)
    , m_jar(jar)
{
}

BrowserOnDemand::~BrowserOnDemand() = default;

QWebEngineProfile& BrowserOnDemand::profile()
{
    start();
    return *m_profile;
}

MiniBrowserWindow& BrowserOnDemand::window()
{
    start();
    return *m_window;
}

void BrowserOnDemand::start()
{
    // m_profile is never reset, so only the first call builds anything.
    if (m_profile)
        return;
    m_profile = createBrowserProfile();
    // The cookies the engine kept from earlier runs reach the jar here too.
    m_cookieMirror = std::make_unique<BrowserCookieMirror>(*m_profile->cookieStore(), m_jar);
    m_window = std::make_unique<MiniBrowserWindow>(*m_profile);
    // Emitted once, after the window exists, so receivers can wire it.
    emit started(m_window.get());
}

} // namespace quillet
