#pragma once
// The embedded browser's window and placement as the bid runs use them.
#include "bidding/ui/BiddingController.h"

namespace quillet {

class MiniBrowserWindow;

BiddingController::Browser browserForBidding(MiniBrowserWindow& window);

} // namespace quillet
