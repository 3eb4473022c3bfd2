#pragma once
// A row left in the bid mode ("B: ") by a program that ended during its run
// (a crash, a power cut, a kill) would never be sniped again: at start-up it
// is armed again. An auction that has ended meanwhile is then found ended by
// its run's first look at the item page, and nothing is sent. A run whose
// confirmation may have left (the journal holds its "sending" line) is never
// armed again: its row ends ("E: ") and the site's pages tell what became of
// the bid.
#include "bidding/BidOutcome.h"
#include "watchlist/WatchListModel.h"

#include <QSet>

namespace quillet {

// Turns every "B: amount" row into "S: amount", and every "B: " or "S: " row
// of the items in sentItems into "E: amount"; the number of rows armed again.
int rearmInterruptedRuns(WatchListModel& model, const QSet<QString>& sentItems = {});

// The items of the unsettled runs (BidJournal::unsettledRuns) whose last line
// says a confirmation was about to leave.
QSet<QString> itemsMaybeSent(const QList<BidRecord>& unsettled);

} // namespace quillet
