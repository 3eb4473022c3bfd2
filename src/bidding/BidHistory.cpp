/*
 * Reads the bid journal back into entries and turns them into words, a summary over a span of
 * days, and CSV. readFields splits a line into unique key=value pairs, unescaping quoted values
 * through quotedValue. readEntry maps those pairs onto an entry, adding the auction's end when the
 * line carries a result. read walks the file from its last line up and drops lines that a later
 * line of the same run supersedes.
 */
#include "bidding/BidHistory.h"

#include "bidding/AuctionEndResult.h"
#include "bidding/BidResult.h"
#include "common/ShownWords.h"
#include "site/BidHistoryPage.h"

#include <QCoreApplication>
#include <QMap>
#include <algorithm>

#include <QFile>
#include <QSet>

namespace quillet {

QString BidHistoryEntry::modeWords() const
{
    if (mode == QLatin1String("snipe"))
        return QCoreApplication::translate("BidHistory", "Snipe");
    if (mode == QLatin1String("now"))
        return QCoreApplication::translate("BidHistory", "Bid now");
    return mode;
}

QString BidHistoryEntry::outcomeWords() const
{
    // With an auction end, the words come from it, with the entry's amount taken as the maximum;
    // otherwise they come from the journal's outcome code.
    if (end)
        return auctionEndWords(*end, amount);
    const std::optional<BidResult> result = resultFromCode(outcome);
    return result ? shownWords(resultWords(*result)) : outcome;
}

QString BidHistoryEntry::resultShort() const
{
    // Only entries with an auction end have a short result; the rest get an empty text.
    if (!end)
        return {};
    switch (end->result) {
    case AuctionResult::Won:
        return QCoreApplication::translate("BidHistory", "Won");
    case AuctionResult::LostPrice:
        return QCoreApplication::translate("BidHistory", "Lost: price");
    case AuctionResult::LostNotRecorded:
        return QCoreApplication::translate("BidHistory", "Lost: not in the site's bid history");
    case AuctionResult::Unknown:
        break;
    }
    return QCoreApplication::translate("BidHistory", "Unknown");
}

namespace JournalHistory {

namespace {

// Reads a quoted value starting after its opening quote at `at`; moves `at`
// past the closing quote. None when the quote is never closed.
std::optional<QString> quotedValue(const QString& line, qsizetype& at)
{
    QString value;
    while (at < line.size()) {
        const QChar c = line.at(at++);
        if (c == QLatin1Char('"'))
            return value;
        if (c != QLatin1Char('\\')) {
            value += c;
            continue;
        }
        if (at >= line.size())
            return std::nullopt;
        const QChar escaped = line.at(at++);
        if (escaped == QLatin1Char('n'))
            value += QLatin1Char('\n');
        else if (escaped == QLatin1Char('r'))
            value += QLatin1Char('\r');
        else if (escaped == QLatin1Char('t'))
            value += QLatin1Char('\t');
        else if (escaped == QLatin1Char('u')) {
            bool ok = false;
            // Near the line's end, mid() returns fewer than four digits; the length test rejects
            // that even when they parse.
            const ushort code = line.mid(at, 4).toUShort(&ok, 16);
            if (!ok || at + 4 > line.size())
                return std::nullopt;
            value += QChar(code);
            at += 4;
        } else
            value += escaped;
    }
    return std::nullopt;
}

} // namespace

std::optional<QHash<QString, QString>> readFields(const QString& line)
{
    QHash<QString, QString> fields;
    qsizetype at = 0;
    while (true) {
        // Blanks between pairs are skipped; an empty or blank line gives an empty set of fields.
        while (at < line.size() && line.at(at).isSpace())
            ++at;
        if (at >= line.size())
            break;
        const qsizetype equals = line.indexOf(QLatin1Char('='), at);
        const qsizetype space = line.indexOf(QLatin1Char(' '), at);
        // equals <= at rejects both a line with no further '=' (indexOf gives -1) and an empty
        // key. A space before the '=' means a bare word.
        if (equals <= at || (space >= 0 && space < equals))
            return std::nullopt;
        const QString key = line.mid(at, equals - at);
        at = equals + 1;
        QString value;
        if (at < line.size() && line.at(at) == QLatin1Char('"')) {
            ++at;
            const std::optional<QString> quoted = quotedValue(line, at);
            // A closing quote must end the value: x="a"y=b is damaged, while x="a" y=b gives two
            // pairs.
            if (!quoted || (at < line.size() && !line.at(at).isSpace()))
                return std::nullopt;
            value = *quoted;
        } else {
            // A bare value runs to the next blank, so it may be empty: "answer= item=5" gives
            // answer an empty value.
            qsizetype end = at;
            while (end < line.size() && !line.at(end).isSpace())
                ++end;
            value = line.mid(at, end - at);
            at = end;
        }
        if (fields.contains(key))
            return std::nullopt;
        fields.insert(key, value);
    }
    return fields;
}

std::optional<BidHistoryEntry> readEntry(const QString& line)
{
    const std::optional<QHash<QString, QString>> fields = readFields(line);
    if (!fields || fields->value(QStringLiteral("item")).isEmpty())
        return std::nullopt;
    BidHistoryEntry entry;
    entry.localTime
        = QDateTime::fromString(fields->value(QStringLiteral("local")), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    entry.item = fields->value(QStringLiteral("item"));
    entry.amount = fields->value(QStringLiteral("amount"));
    entry.mode = fields->value(QStringLiteral("mode"));
    entry.outcome = fields->value(QStringLiteral("outcome"));
    entry.answer = fields->value(QStringLiteral("answer"));
    entry.reason = fields->value(QStringLiteral("reason"));
    entry.run = fields->value(QStringLiteral("run"));
    entry.submitted = fields->value(QStringLiteral("submitted"));
    // The auction's end is set only when the line has a result code that auctionResultFromCode
    // knows.
    entry.end = auctionEndFromFields(*fields);
    return entry;
}

QList<BidHistoryEntry> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<BidHistoryEntry> entries;
    QSet<QString> runsTold;
    QSet<QString> runsWithResult;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Walking from the last line up puts the newest first; the empty piece after the final newline
    // is rejected by readEntry.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        std::optional<BidHistoryEntry> entry = readEntry(QString::fromUtf8(*line));
        if (!entry)
            continue;
        // Since later lines come first, runsTold holds the runs already met further down the file,
        // so a run's sending line is kept only when nothing followed it.
        if (entry->outcome == QLatin1String("sending") && runsTold.contains(entry->run))
            continue;
        // Once the auction's result is read, it stands for the run's earlier lines.
        if (runsWithResult.contains(entry->run))
            continue;
        // Both sets hold only non-empty runs, so lines without a run are always kept.
        if (!entry->run.isEmpty())
            runsTold.insert(entry->run);
        if (!entry->run.isEmpty() && entry->end)
            runsWithResult.insert(entry->run);
        entries.append(std::move(*entry));
    }
    return entries;
}

BidHistorySummary summarize(const QList<BidHistoryEntry>& entries, const QDateTime& now, int days)
{
    BidHistorySummary summary;
    const QDateTime since = now.addDays(-days);
    QList<qint64> beforeEnd;
    QMap<QString, qint64> spent; // by currency prefix
    for (const BidHistoryEntry& e : entries) {
        // The window runs from the given number of days before now to one day after now; lines
        // without a valid time are left out.
        if (!e.localTime.isValid() || e.localTime < since || e.localTime > now.addDays(1))
            continue;
        // An auction end decides won and lost; without one, the outcome code "won" or "lost"
        // decides.
        const bool won = e.end ? e.end->result == AuctionResult::Won : e.outcome == QLatin1String("won");
        const bool lost = e.end
            ? e.end->result == AuctionResult::LostPrice || e.end->result == AuctionResult::LostNotRecorded
            : e.outcome == QLatin1String("lost");
        if (won) {
            ++summary.won;
            // Only wins with a readable final price add to the spending, summed in cents per
            // currency prefix (the text before the price's first digit).
            if (const std::optional<qint64> cents = e.end ? readSiteAmount(e.end->finalPrice) : std::nullopt) {
                const QString price = e.end->finalPrice;
                qsizetype digit = 0;
                while (digit < price.size() && !(price[digit] >= QLatin1Char('0') && price[digit] <= QLatin1Char('9')))
                    ++digit;
                spent[price.left(digit)] += *cents;
            }
        } else if (lost) {
            ++summary.lost;
        } else if (e.submitted == QLatin1String("no")) {
            ++summary.notPlaced;
        }
        // Every entry in the window with a measured time before the end joins the median, whatever
        // its result.
        if (e.end && e.end->placedBeforeEndMs)
            beforeEnd.append(*e.end->placedBeforeEndMs);
    }
    if (!beforeEnd.isEmpty()) {
        std::sort(beforeEnd.begin(), beforeEnd.end());
        const qsizetype n = beforeEnd.size();
        // Example: 1000, 2000, 4000 and 9000 ms form an even count, so the median is (2000 + 4000)
        // / 2 = 3000 ms, shown as 3.0 s.
        const double middle
            = n % 2 == 1 ? double(beforeEnd[n / 2]) : (double(beforeEnd[n / 2 - 1]) + double(beforeEnd[n / 2])) / 2;
        summary.medianSecondsBeforeEnd = middle / 1000.0;
    }
    QStringList sums;
    // QMap keeps the prefixes sorted, so the totals always come out in the same order; 4505 cents
    // under "US $" gives "US $45.05".
    for (auto it = spent.cbegin(); it != spent.cend(); ++it)
        sums << it.key() + QString::number(it.value() / 100) + QLatin1Char('.')
                + QStringLiteral("%1").arg(it.value() % 100, 2, 10, QLatin1Char('0'));
    summary.spentOnWins = sums.join(QStringLiteral(", "));
    return summary;
}

namespace {

QByteArray csvField(const QString& text)
{
    QString field = text;
    // A spreadsheet would run a field that starts like a formula: the site's texts
    // (titles, answers, names) are kept as text.
    static const QString formulaStarts = QStringLiteral("=+@\t\r");
    // A leading '-' gets the apostrophe unless a digit follows it, so "-5" stays a number while
    // "-x" and "-" become text; "=SUM(A1)" becomes "'=SUM(A1)".
    if (!field.isEmpty()
        && (formulaStarts.contains(field.front())
            || (field.front() == QLatin1Char('-') && (field.size() == 1 || !field.at(1).isDigit()))))
        field.prepend(QLatin1Char('\''));
    // Fields with a comma, a quote or a line break are wrapped in quotes, with inner quotes
    // doubled: He said "hi", ok becomes "He said ""hi"", ok".
    const bool quote = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (quote)
        field = QLatin1Char('"') + field.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return field.toUtf8();
}

QByteArray csvLine(const QStringList& fields)
{
    QByteArrayList parts;
    for (const QString& f : fields)
        parts << csvField(f);
    // Fields are joined by commas, and each record ends in CR LF.
    return parts.join(',') + "\r\n";
}

} // namespace

QByteArray toCsv(const QList<BidHistoryEntry>& entries, const std::function<QString(const QString&)>& titleOf)
{
    QByteArray csv = csvLine({ QStringLiteral("Local Time"), QStringLiteral("Item #"), QStringLiteral("Title"),
        QStringLiteral("Amount"), QStringLiteral("Mode"), QStringLiteral("Outcome"), QStringLiteral("Result"),
        QStringLiteral("Final Price"), QStringLiteral("Your Maximum"), QStringLiteral("Placed Before The End (s)"),
        QStringLiteral("Winner"), QStringLiteral("Site Answer") });
    for (const BidHistoryEntry& e : entries) {
        const std::optional<AuctionEnd>& end = e.end;
        // Your Maximum is the amount in the final price's currency when the auction's end is
        // known, otherwise the amount as written; the title stays empty without titleOf.
        csv += csvLine({ e.localTime.isValid() ? e.localTime.toString(Qt::ISODateWithMs) : QString(), e.item,
            titleOf ? titleOf(e.item) : QString(), e.amount, e.modeWords(), e.outcomeWords(), e.resultShort(),
            end ? end->finalPrice : QString(), end ? amountInCurrencyOf(e.amount, end->finalPrice) : e.amount,
            end && end->placedBeforeEndMs ? QString::number(double(*end->placedBeforeEndMs) / 1000.0, 'f', 1)
                                          : QString(),
            end ? end->winner : QString(), e.answer });
    }
    return csv;
}

} // namespace JournalHistory

} // namespace quillet
