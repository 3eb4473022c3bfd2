/*
 * Decides what a dropped text adds to the watch list. A text that passes isDroppedNumber is added
 * exactly as dropped; otherwise the text is searched, case-insensitively, for a start and an end
 * marker, and the text between them becomes the number.
 */
#include "watchlist/DropText.h"

#include "common/Blanks.h"
#include "common/LowerCase.h"

namespace quillet {

bool isDroppedNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto blanks = [&] {
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
    };
    blanks();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ++digits;
        else if (ch == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    blanks();
    // True only when the scan and the trailing blanks reach the end: " -12.5 " is true, "." is
    // false (no digit) and "12a" is false.
    return digits > 0 && i == n;
}

DropResult readDroppedText(const QString& text)
{
    if (isDroppedNumber(text))
        return { DropResult::Kind::AddNumber, text };

    // Positions found in the lower-case copy are those of the dropped text itself.
    const QString lower = asciiLower(text);
    const bool searchLink = lower.contains(QLatin1String("itemz"));
    const QLatin1String start(searchLink ? "itemz" : "item=");
    const QLatin1String end(searchLink ? "qq" : "&ss");

    const qsizetype at = lower.indexOf(start);
    if (at < 0)
        return {};
    const qsizetype from = at + start.size(); // first character of the number, 0-based
    // The end marker is searched only from the number's first character, so one appearing earlier
    // in the text doesn't count.
    const qsizetype to = lower.indexOf(end, from);
    if (to < 0)
        return {};
    // For example, "...ItemZ123QQ..." gives from just after "ItemZ" and to at "QQ", so the number
    // is "123".
    const QString number = collapseBlanks(text.mid(from, to - from));
    if (number.trimmed().isEmpty())
        return {}; // a link without a number in it
    return { DropResult::Kind::AddNumber, number };
}

} // namespace quillet
