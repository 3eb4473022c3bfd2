#pragma once
// The bid journal: one append-only line per bid run, in a file only the user
// can read, so that "did my bid reach the site?" has an answer after the fact.
#include "bidding/BidOutcome.h"

#include <QList>
#include <QString>
#include <optional>

namespace quillet::BidJournal {

// ${XDG_DATA_HOME:-~/.local/share}/Oltrane/bids.log
QString defaultPath();

// One line, no line end: key=value pairs, values with blanks or quotes quoted.
//   local=2026-12-17T01:23:45.120 site=2026-12-17T04:23:50.120 item=1001 amount=10.50
//   mode=snipe lateness=0 form=found submitted=yes answer="eBay - Bid Confirmation" outcome=high-bidder
// and reason="..." when nothing reached the site or the answer was not understood,
// run=<the run's name> in every line of a run, and followup=restart or
// followup=end in a line written later about a run's confirmation.
// submitted= is yes (answered), unanswered (left, its answer not seen),
// sending (about to leave) or no.
QString formatLine(const BidRecord& record);

// Appends the record's line and syncs it to the disk; creates the file with
// mode 0600 (and its folder 0700) when missing. False when it cannot be written.
bool append(const QString& path, const BidRecord& record);

// A line read back; none when it is damaged or names no item. Lines of older
// versions (no run, no followup) read as they were written.
std::optional<BidRecord> readLine(const QString& line);

// The line is a run's last and leaves open what became of its confirmation.
bool unsettled(const BidRecord& last);

// The runs whose confirmation left, or may have left, and whose last line in
// the journal does not say what became of it: a "sending" line alone (the
// program stopped meanwhile) or an answer that was not seen. Their last line
// each, oldest first.
QList<BidRecord> unsettledRuns(const QString& path);

// The runs whose bid the site took and whose auction's result is not in the
// journal yet, written after since (local time): their last line each, oldest
// first, at most `most` (the newest).
QList<BidRecord> awaitingResults(const QString& path, const QDateTime& since, int most = 20);

// The last line of the journal, empty when there is none.
QString lastLine(const QString& path);

// The outcome in a sentence, for the tray message.
QString summary(const BidRecord& record);

} // namespace quillet::BidJournal
