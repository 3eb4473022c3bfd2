/*
 * Builds the bid runs' browser callbacks over a BrowserOnDemand. show and keepOnTop use window(),
 * which starts the browser; hide, visible, showPage and showRunStatus use startedWindow() and do
 * nothing while it is null.
 */
#include "bidding/ui/BrowserForBidding.h"

#include "browser/CachePurge.h"
#include "browser/ui/BrowserOnDemand.h"
#include "browser/ui/MiniBrowserWindow.h"

namespace quillet {

BiddingController::Browser browserForBidding(BrowserOnDemand& browser)
{
    // Every callback captures the BrowserOnDemand by reference, so it must outlive the returned
    // struct.
    BiddingController::Browser b;
    b.show = [&browser] {
        MiniBrowserWindow& window = browser.window();
        // raise() brings a window that is already open to the front.
        window.show();
        window.raise();
    };
    b.hide = [&browser] {
        if (MiniBrowserWindow* window = browser.startedWindow())
            window->hide();
    };
    b.visible = [&browser] {
        const MiniBrowserWindow* window = browser.startedWindow();
        return window && window->isVisible();
    };
    // A run's page exists only once the browser has started; its own page
    // needs no start to be shown again.
    b.showPage = [&browser](BrowserPage* page) {
        if (MiniBrowserWindow* window = browser.startedWindow())
            window->showRunPage(page);
    };
    b.showRunStatus = [&browser](const QString& text) {
        if (MiniBrowserWindow* window = browser.startedWindow())
            window->showRunStatus(text);
    };
    b.keepOnTop = [&browser] { browser.window().keepOnTop(); };
    // Captures nothing and does not touch the browser object.
    b.purgeCache = [] { purgeBrowserCache(); };
    return b;
}

} // namespace quillet
