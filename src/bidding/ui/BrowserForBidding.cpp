#include "bidding/ui/BrowserForBidding.h"

#include "bidding/ui/BidPlacement.h"
#include "upkeep/CachePurge.h"
#include "upkeep/ui/MiniBrowserWindow.h"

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
    browser.driven = [&window] { return window.placement().drivingBrowser(); };
    browser.placeBid = [&window](const QString& userName, const QString& password, const BidRequest& request) {
        BidPlacement& placement = window.placement();
        PlacementOutcome outcome;
        outcome.completed = placement.placeBid(
            userName, password, request.amount, request.item, request.sniping, request.lateSeconds);
        const PlacementResult& result = placement.lastResult();
        outcome.confirmationFound = result.confirmationFound;
        outcome.confirmationSubmitted = result.confirmationSubmitted;
        outcome.submittedAt = result.submittedAtLocal;
        outcome.answerTitle = result.answerTitle;
        outcome.failure = result.failure;
        return outcome;
    };
    browser.purgeCache = [] { purgeBrowserCache(); };
    return browser;
}

} // namespace quillet
