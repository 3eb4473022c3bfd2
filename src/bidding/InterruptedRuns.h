#pragma once
// A row left in the bid mode ("B: ") by a program that ended during its run
// (a crash, a power cut, a kill) would never be sniped again: at start-up it
// is armed again. An auction that has ended meanwhile is then found ended by
// its run's first look at the item page, and nothing is sent.
#include "watchlist/WatchListModel.h"

namespace quillet {

// Turns every "B: amount" row into "S: amount"; the number of rows changed.
int rearmInterruptedRuns(WatchListModel& model);

} // namespace quillet
