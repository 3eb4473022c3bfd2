#pragma once
// The bid journal: one append-only line per bid run, in a file only the user
// can read, so that "did my bid reach the site?" has an answer after the fact.
#include "bidding/BidOutcome.h"

#include <QString>

namespace quillet::BidJournal {

// ${XDG_DATA_HOME:-~/.local/share}/Oltrane/bids.log
QString defaultPath();

// One line, no line end: key=value pairs, values with blanks or quotes quoted.
//   local=2026-12-17T01:23:45.120 site=2026-12-17T04:23:50.120 item=1001 amount=10.50
//   mode=snipe lateness=0 form=found submitted=yes answer="eBay - Bid Confirmation" outcome=high-bidder
// and reason="..." when nothing reached the site or the answer was not understood.
QString formatLine(const BidRecord& record);

// Appends the record's line; creates the file with mode 0600 (and its folder
// 0700) when missing. False when it cannot be written.
bool append(const QString& path, const BidRecord& record);

// The last line of the journal, empty when there is none.
QString lastLine(const QString& path);

// The outcome in a sentence, for the tray message.
QString summary(const BidRecord& record);

} // namespace quillet::BidJournal
