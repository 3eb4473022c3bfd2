#pragma once
// The embedded browser's window and placement as the bid runs use them. What
// shows something starts the browser; what only hides or asks leaves a browser
// that has not started alone.
#include "bidding/ui/BiddingController.h"

namespace quillet {

class BrowserOnDemand;

BiddingController::Browser browserForBidding(BrowserOnDemand& browser);

} // namespace quillet
