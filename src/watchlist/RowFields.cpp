/*
 * Converts the row's hidden cells between their text and typed values: the update-state letter,
 * the colour number and the end time the list sorts by. Each fromCell keeps any text its value
 * cannot stand for in the written member, and cellText gives that text back. This way reading a
 * cell and writing it back never alters it. End times pass to and from DateText as wall-clock
 * milliseconds at UTC.
 */
#include "watchlist/RowFields.h"

#include "common/DateText.h"

#include <QDateTime>

namespace quillet {

namespace {

constexpr qsizetype kEndOrderLength = 14;

// Reads count ASCII digits from position from as a decimal number, or nothing at the first
// non-digit. The caller must keep from + count within the text, since at() is used; e.g. "1234"
// with from 0 and count 4 gives 1234.
std::optional<int> digitsAt(const QString& text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

StateField StateField::fromCell(const QString& text)
{
    if (text == QLatin1String(UpdateLetter::kPending))
        return { UpdateState::Pending, {} };
    if (text == QLatin1String(UpdateLetter::kUpdating))
        return { UpdateState::Updating, {} };
    if (text == QLatin1String(UpdateLetter::kRead))
        return { UpdateState::Read, {} };
    // Any other text, the empty cell included, keeps its exact words under Other.
    return { UpdateState::Other, text };
}

QString StateField::cellText() const
{
    switch (state) {
    case UpdateState::Pending:
        return QString::fromLatin1(UpdateLetter::kPending);
    case UpdateState::Updating:
        return QString::fromLatin1(UpdateLetter::kUpdating);
    case UpdateState::Read:
        return QString::fromLatin1(UpdateLetter::kRead);
    case UpdateState::Other:
        break;
    }
    // Only an Other state gets here, and it gives back the text it was read from.
    return written;
}

quint32 colourOfCell(const QString& cellText)
{
    bool ok = false;
    const quint32 number = cellText.trimmed().toUInt(&ok);
    // Surrounding spaces are ignored, so " 255 " gives 255, while "abc" or an empty cell gives
    // white.
    return ok ? number : RowColours::kWhite;
}

ColourField ColourField::fromCell(const QString& text)
{
    ColourField field { colourOfCell(text), std::nullopt };
    // A text is kept only when it differs from the number's own digits: "255" keeps none, " 255"
    // gives 255 and keeps " 255", and "abc" gives white and keeps "abc".
    if (QString::number(field.number) != text)
        field.written = text;
    return field;
}

QString ColourField::cellText() const
{
    return written ? *written : QString::number(number);
}

EndOrderField EndOrderField::fromCell(const QString& text)
{
    // Only a cell of exactly fourteen characters, all digits, can hold a reading; anything else
    // falls through to be kept as text.
    if (text.size() == kEndOrderLength) {
        const auto year = digitsAt(text, 0, 4);
        const auto month = digitsAt(text, 4, 2);
        const auto day = digitsAt(text, 6, 2);
        const auto hour = digitsAt(text, 8, 2);
        const auto minute = digitsAt(text, 10, 2);
        const auto second = digitsAt(text, 12, 2);
        if (year && month && day && hour && minute && second) {
            const QDate date(*year, *month, *day);
            const QTime time(*hour, *minute, *second);
            // Only a reading that writes back as the same digits (no 31st of June).
            if (date.isValid() && time.isValid() && *year >= 1000)
                return { DateText::wallClockMs(QDateTime(date, time, Qt::UTC)), {} };
        }
    }
    // No date could be read, so the reading is empty and the cell's text is kept word for word.
    return { std::nullopt, text };
}

EndOrderField EndOrderField::fromWallClockMs(qint64 wallClockMs)
{
    // Whole seconds of the years 1000 to 9999 write back as the same reading;
    // anything else goes the way of the text.
    static const qint64 first = DateText::wallClockMs(QDateTime(QDate(1000, 1, 1), QTime(0, 0), Qt::UTC));
    static const qint64 last = DateText::wallClockMs(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    // Any other value goes through the digits toDateOrder writes, so the result is exactly what
    // fromCell would read back from that cell.
    if (wallClockMs % 1000 == 0 && wallClockMs >= first && wallClockMs <= last)
        return { wallClockMs, {} };
    return fromCell(DateText::toDateOrder(QDateTime::fromMSecsSinceEpoch(wallClockMs, Qt::UTC)));
}

QString EndOrderField::cellText() const
{
    // With no reading, the kept text is the cell.
    if (!wallClockMs)
        return written;
    return DateText::toDateOrder(QDateTime::fromMSecsSinceEpoch(*wallClockMs, Qt::UTC));
}

} // namespace quillet
