#include "bidding/ui/BrowserForBidding.h"

#include "browser/CachePurge.h"
#include "browser/ui/MiniBrowserWindow.h"
#include "browser/ui/WebBrowser.h"

namespace quillet {

BiddingController::Browser browserForBidding(MiniBrowserWindow& window)
{
    BiddingController::Browser browser;
    browser.show = [&window] {
        window.show();
        window.raise();
    };
    browser.hide = [&window] { window.hide(); };
    browser.visible = [&window] { return window.isVisible(); };
    browser.showPage = [&window](BrowserPage* page) { window.showRunPage(page); };
    browser.showRunStatus = [&window](const QString& text) { window.showRunStatus(text); };
    browser.keepOnTop = [&window] { window.keepOnTop(); };
    browser.purgeCache = [] { purgeBrowserCache(); };
    return browser;
}

} // namespace quillet
