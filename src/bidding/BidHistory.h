#pragma once
// The bid journal read back for the bid history window: each line's fields
// (BidJournal::formatLine writes them), newest line first. The journal stays
// the one record; nothing else is kept.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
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

    // "Snipe" or "Bid now" (another mode as written).
    QString modeWords() const;
    // The outcome as the user reads it (an unknown code as written).
    QString outcomeWords() const;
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

} // namespace JournalHistory

} // namespace quillet
