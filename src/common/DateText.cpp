#include "common/DateText.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace quillet::DateText {

QString dateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy"))) {
        static const QRegularExpression shortYear(QStringLiteral("y+"));
        format.replace(shortYear, QStringLiteral("yyyy"));
    }
    return format;
}

QString timeFormat(const QLocale& locale)
{
    // The long form carries seconds; drop its zone name, the value has no zone.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?\\s*"));
    format.replace(zone, QStringLiteral(" "));
    format = format.trimmed();
    if (!format.contains(QLatin1Char('s')))
        format = QStringLiteral("HH:mm:ss");
    return format;
}

namespace {

struct Reading {
    QDate date;
    QTime time;
};

struct Formats {
    QLocale locale;
    QString date;
    QString time;
    qsizetype timeBlanks = 0;
    // Date parts read so far: the end times of a list fall on a few days.
    QHash<QString, QDate> dates;
    // The date last written: the clock line writes the same one every second.
    QDate shownDate;
    QString shownDateText;
    // "HH:mm:ss" in Latin digits, written by hand.
    bool timeByHand = false;
};

// Building the formats costs more than a reading: a list is read in one
// locale, so the last one's are kept.
constexpr qsizetype kMaxKeptDates = 4096;
Formats& formatsFor(const QLocale& locale)
{
    thread_local std::optional<Formats> last;
    if (!last || last->locale != locale) {
        const QString time = timeFormat(locale);
        const bool byHand = time == QLatin1String("HH:mm:ss") && locale.zeroDigit() == QLatin1String("0");
        last = Formats { locale, dateFormat(locale), time, time.count(QLatin1Char(' ')), {}, {}, {}, byHand };
    }
    return *last;
}

// The 24-hour "HH:mm:ss" of most locales is read by hand: Qt's parser costs
// more than everything else in loading a list.
QTime readTime(QStringView text, const QLocale& locale, const QString& format)
{
    if (format != QLatin1String("HH:mm:ss"))
        return locale.toTime(text.toString(), format);
    const auto digit = [&](qsizetype i) { return text.at(i).isDigit() ? text.at(i).digitValue() : -100; };
    if (text.size() != 8 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':'))
        return {};
    return QTime(digit(0) * 10 + digit(1), digit(3) * 10 + digit(4), digit(6) * 10 + digit(7));
}

// Date and time read apart: a combined local date-time makes Qt ask the time
// zone about every text, which costs several times the reading itself. The
// time part holds as many blanks as its format.
std::optional<Reading> readApart(const QString& text, const QLocale& locale, Formats& formats)
{
    qsizetype split = text.size();
    for (qsizetype blanks = formats.timeBlanks; blanks >= 0 && split > 0; --blanks)
        split = text.lastIndexOf(QLatin1Char(' '), split - 1);
    if (split <= 0)
        return std::nullopt;
    const QString dateText = text.left(split);
    auto known = formats.dates.constFind(dateText);
    if (known == formats.dates.constEnd()) {
        if (formats.dates.size() >= kMaxKeptDates)
            formats.dates.clear();
        known = formats.dates.insert(dateText, locale.toDate(dateText, formats.date));
    }
    const QDate date = *known;
    const QTime time = readTime(QStringView(text).mid(split + 1), locale, formats.time);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return Reading { date, time };
}

std::optional<Reading> readCell(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    Formats& formats = formatsFor(locale);
    if (const auto apart = readApart(trimmed, locale, formats))
        return apart;
    const QDateTime when = locale.toDateTime(trimmed, formats.date + QLatin1Char(' ') + formats.time);
    if (when.isValid())
        return Reading { when.date(), when.time() };
    const QDate date = locale.toDate(trimmed, formats.date);
    if (date.isValid())
        return Reading { date, QTime(0, 0) };
    return std::nullopt;
}

} // namespace

QString toCellText(const QDateTime& when, const QLocale& locale)
{
    Formats& formats = formatsFor(locale);
    if (formats.shownDate != when.date() || formats.shownDateText.isEmpty()) {
        formats.shownDate = when.date();
        formats.shownDateText = locale.toString(when.date(), formats.date);
    }
    const QString& date = formats.shownDateText;
    const QTime time = when.time();
    if (time == QTime(0, 0))
        return date;
    if (formats.timeByHand) {
        // Qt's formatter parses the format every time; the clock line asks every second.
        const auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
        return date + QLatin1Char(' ') + two(time.hour()) + QLatin1Char(':') + two(time.minute()) + QLatin1Char(':')
            + two(time.second());
    }
    return date + QLatin1Char(' ') + locale.toString(time, formats.time);
}

std::optional<QDateTime> fromCellText(const QString& text, const QLocale& locale)
{
    const auto reading = readCell(text, locale);
    if (!reading)
        return std::nullopt;
    const QDateTime when(reading->date, reading->time);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

std::optional<qint64> wallClockMsFromCellText(const QString& text, const QLocale& locale)
{
    const auto reading = readCell(text, locale);
    if (!reading)
        return std::nullopt;
    return QDateTime(reading->date, reading->time, Qt::UTC).toMSecsSinceEpoch();
}

qint64 wallClockMs(const QDateTime& when)
{
    return QDateTime(when.date(), when.time(), Qt::UTC).toMSecsSinceEpoch();
}

QString toDateOrder(const QDateTime& when)
{
    // Digits by hand: the general formatter is the slowest part of loading a list.
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::asprintf(
        "%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

} // namespace quillet::DateText
