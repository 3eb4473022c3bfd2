#pragma once
// Dates held as text in watch-list cells: the locale's short date with a
// four-digit year, then the time with seconds (left out at exactly midnight).
// A two-digit year would read back as 19xx, so the year is always widened.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace quillet::DateText {

// Sort key of a row that has no end date yet.
inline constexpr auto kNoDateOrder = "20000101120000";

QString toCellText(const QDateTime& when, const QLocale& locale = QLocale());
// Reads back what toCellText wrote (with or without the time part).
std::optional<QDateTime> fromCellText(const QString& text, const QLocale& locale = QLocale());
// The same reading as a plain wall-clock reading (wallClockMs): no time zone
// is consulted, which keeps it cheap enough to read a whole list.
std::optional<qint64> wallClockMsFromCellText(const QString& text, const QLocale& locale = QLocale());
// A date-time's wall-clock reading in milliseconds, as if it were UTC: readings
// of the site's clock carry no zone and compare as plain numbers.
qint64 wallClockMs(const QDateTime& when);
// "YYYYMMDDHHMMSS".
QString toDateOrder(const QDateTime& when);

// The formats toCellText uses, for the locale given.
QString dateFormat(const QLocale& locale);
QString timeFormat(const QLocale& locale);

} // namespace quillet::DateText
