#include "site/DateReaders.h"

#include "common/LowerCase.h"
#include "site/MonthTable.h"

#include <QTime>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace quillet {
namespace {

// The first `count` pieces of `text` split at `separator`; empty pieces count.
// Returns false when there are fewer. Only walks as far as it needs to.
template <std::size_t count> bool firstPieces(QStringView text, QChar separator, std::array<QStringView, count>& pieces)
{
    qsizetype from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (from > text.size())
            return false;
        const qsizetype at = text.indexOf(separator, from);
        const qsizetype end = at < 0 ? text.size() : at;
        pieces[i] = text.mid(from, end - from);
        from = at < 0 ? text.size() + 1 : at + 1;
    }
    return true;
}

// The number of one field of a site date (day, year, hour...): the number the
// field starts with (after leading blanks only, no exponent; 0 when it does not
// start with one), rounded to a whole number with halves to even. nullopt when the
// rounded value does not fit in 16 bits. Reads the decimal digits exactly, so
// no digit string, however long, is misrounded.
std::optional<int> dateFieldNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };

    constexpr std::int64_t kTooBig = 1'000'000; // anything past this is out of range anyway
    std::int64_t whole = 0;
    bool anyDigit = false;
    for (; isDigit(i); ++i) {
        anyDigit = true;
        whole = std::min(kTooBig, whole * 10 + (text[i].unicode() - u'0'));
    }
    // Fraction: only whether it is below, at or above one half matters.
    int half = -1; // -1 below, 0 exactly a half, 1 above
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        if (isDigit(i)) {
            anyDigit = true;
            const int first = text[i].unicode() - u'0';
            half = first < 5 ? -1 : first > 5 ? 1 : 0;
            for (++i; isDigit(i); ++i) {
                if (half == 0 && text[i] != QLatin1Char('0'))
                    half = 1;
            }
        }
    }
    if (!anyDigit)
        return 0;
    if (half > 0 || (half == 0 && whole % 2 == 1))
        ++whole;
    const std::int64_t value = negative ? -whole : whole;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// The month from its abbreviation: the token's position p (1-based, 0 when
// absent) in the table gives (p + 2) / 3 rounded. Thirds never make a half,
// so plain rounding is exact here.
int monthFromToken(QStringView token)
{
    static const QString months = QString::fromLatin1(kMonthTable);
    const qsizetype p = months.indexOf(lowerKeepingPositions(token.toString())) + 1;
    const qsizetype x = p + 2;
    return static_cast<int>(x / 3 + (x % 3 == 2 ? 1 : 0));
}

bool inDateRange(const QDate& date)
{
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

// The site's wall-clock reading as a local date-time without zone conversion.
// A reading the local clock skips (the hour lost when it springs forward) has
// no local value of its own; it is read with the offset in force before the
// change, which moves it forward by the gap, as local time plus seconds does.
std::optional<QDateTime> localWallClock(const QDate& date, const QTime& time)
{
    QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    const QDateTime dayBefore(date.addDays(-1), time, Qt::LocalTime);
    if (!dayBefore.isValid())
        return std::nullopt;
    const QDateTime asUtc(date, time, Qt::UTC);
    local = asUtc.addSecs(-dayBefore.offsetFromUtc()).toLocalTime();
    if (!local.isValid())
        return std::nullopt;
    return local;
}

// Shared by both readers once the text is split. Calendar carries are lenient,
// as in common date and time serial functions: a day past the month's end runs into
// the next month, day 0 is the last day of the month before, and hours,
// minutes and seconds out of their ranges (also negative ones) add up to a
// signed span from the day's midnight, so 25:00:00 is 01:00 on the next day
// and -1 hour is 23:00 on the day before.
std::optional<QDateTime> readDate(
    QStringView monthToken, QStringView dayPiece, QStringView yearPiece, const std::array<QStringView, 3>& timePieces)
{
    const int month = monthFromToken(monthToken);
    const auto day = dateFieldNumber(dayPiece);
    auto year = dateFieldNumber(yearPiece);
    const auto hours = dateFieldNumber(timePieces[0]);
    const auto minutes = dateFieldNumber(timePieces[1]);
    const auto seconds = dateFieldNumber(timePieces[2]);
    if (!day || !year || !hours || !minutes || !seconds)
        return std::nullopt;

    int y = *year;
    if (y >= 0 && y <= 29)
        y += 2000;
    else if (y >= 30 && y <= 99)
        y += 1900;
    // Negative years lie far outside the range; QDate has no year 0.
    if (y < 1)
        return std::nullopt;

    QDate date = QDate(y, month, 1).addDays(*day - 1);
    if (!inDateRange(date))
        return std::nullopt;

    const std::int64_t span = std::int64_t { *hours } * 3600 + std::int64_t { *minutes } * 60 + *seconds;
    std::int64_t days = span / 86400;
    std::int64_t rest = span % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    date = date.addDays(days);
    if (!inDateRange(date))
        return std::nullopt;
    return localWallClock(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest * 1000)));
}

// Splits "<date part> <hh:mm:ss>" and reads it; the date part is cut at
// `separator` and the month token is taken whole or by its first three letters.
std::optional<QDateTime> readDateText(const QString& text, QChar separator, bool monthByThreeLetters)
{
    const qsizetype n = text.size();
    if (n < 9)
        return std::nullopt;
    const QStringView datePart = QStringView(text).left(n - 9);
    const QStringView timePart = QStringView(text).right(8);

    std::array<QStringView, 3> dateParts;
    std::array<QStringView, 3> timeParts;
    if (!firstPieces(datePart, separator, dateParts) || !firstPieces(timePart, QLatin1Char(':'), timeParts))
        return std::nullopt;

    const QStringView monthToken = monthByThreeLetters ? dateParts[0].left(3) : dateParts[0];
    return readDate(monthToken, dateParts[1], dateParts[2], timeParts);
}

} // namespace

std::optional<QDateTime> readItemEndDate(const QString& text)
{
    if (text.size() < 9)
        return std::nullopt;
    return readDateText(text, text.at(3), false);
}

std::optional<QDateTime> readSiteDate(const QString& text)
{
    return readDateText(text, QLatin1Char(' '), true);
}

} // namespace quillet
