/*
 * Parses the site's time-left text, read as count and unit word pairs, into a range of seconds
 * whose width is the smallest unit given.
 */
#include "bidding/TimeLeftText.h"

#include <QStringList>

namespace quillet {

namespace {

// Seconds per unit word, matched regardless of case. Any other word gives 0, which the caller
// takes as unreadable text.
qint64 unitSeconds(const QString& word)
{
    const QString unit = word.toLower();
    if (unit == QLatin1String("day") || unit == QLatin1String("days"))
        return 86400;
    if (unit == QLatin1String("hour") || unit == QLatin1String("hours"))
        return 3600;
    if (unit == QLatin1String("min") || unit == QLatin1String("mins"))
        return 60;
    if (unit == QLatin1String("sec") || unit == QLatin1String("secs"))
        return 1;
    return 0;
}

} // namespace

std::optional<TimeLeftRange> readTimeLeft(const QString& text)
{
    // Whitespace is collapsed first, so runs of spaces or line breaks still split into words. An
    // odd word count cannot be pairs.
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() % 2 != 0)
        return std::nullopt;
    qint64 total = 0;
    qint64 smallest = 0;
    for (qsizetype i = 0; i < words.size(); i += 2) {
        bool ok = false;
        const qint64 count = words[i].toLongLong(&ok);
        const qint64 unit = unitSeconds(words[i + 1]);
        // Units come largest first, each once; a day count is far below overflow.
        if (!ok || count < 0 || count > 100'000 || unit == 0 || (smallest != 0 && unit >= smallest))
            return std::nullopt;
        total += count * unit;
        smallest = unit;
    }
    // The range ends one smallest unit above the total: "1 hour 0 mins" gives 3600 and 3660, and
    // "3 mins 12 secs" gives 192 and 193.
    return TimeLeftRange { total, total + smallest };
}

} // namespace quillet
