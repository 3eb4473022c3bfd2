#pragma once
// The bid journal read back for the bid history window: each line's fields
// (BidJournal::formatLine writes them), newest line first. The journal stays
// the one record; nothing else is kept.
#include "bidding/BidOutcome.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace quillet {

struct BidHistoryEntry {
    QDateTime localTime; // invalid when the line has none
    QString item;
    QString amount;
    QString mode; // "snipe" or "now"
    QString outcome; // the journal's code, "high-bidder" …
    QString answer; // the title of the site's answer page
    QString reason; // why nothing reached the site, when that is so
    QString run; // the run the line belongs to; empty in older lines
    QString submitted; // yes, unanswered, sending or no
    std::optional<AuctionEnd> end; // the auction's result, in lines that read it

    // "Snipe" or "Bid now" (another mode as written).
    QString modeWords() const;
    // The outcome as the user reads it (an unknown code as written); the auction's
    // result in words where the line has it.
    QString outcomeWords() const;
    // "Won", "Lost: price", "Lost: not in the site's bid history", "Unknown"; empty without a result.
    QString resultShort() const;
};

// The summary line above the list: what became of the bids of the last days.
struct BidHistorySummary {
    int won = 0;
    int lost = 0;
    int notPlaced = 0; // runs that sent nothing
    std::optional<double> medianSecondsBeforeEnd; // of the bids whose arrival is known
    QString spentOnWins; // "US $49.00" (one sum per currency, comma separated); empty without wins
};

namespace JournalHistory {

// The key=value pairs of one journal line, quoted values unescaped; none for
// a damaged line (a word without "=", an unclosed quote, a repeated key).
std::optional<QHash<QString, QString>> readFields(const QString& line);
// One journal line as an entry; none when it is damaged or names no item.
// Keys it does not know are passed over.
std::optional<BidHistoryEntry> readEntry(const QString& line);
// Every readable line of the journal file, the newest (last written) first;
// empty when the file is missing or empty. A run's "sending" line is left
// out once a later line of the run says more.
QList<BidHistoryEntry> read(const QString& path);

// The entries of the days before now (local time) summed up.
BidHistorySummary summarize(const QList<BidHistoryEntry>& entries, const QDateTime& now, int days = 30);

// The entries as CSV (RFC 4180: fields with a comma, quote or line break quoted,
// quotes doubled, CRLF line ends; UTF-8), a header line first. titleOf gives the
// item's title where known.
QByteArray toCsv(const QList<BidHistoryEntry>& entries, const std::function<QString(const QString&)>& titleOf = {});

} // namespace JournalHistory

} // namespace quillet
