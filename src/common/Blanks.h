#pragma once
// Blank handling of the program's text functions: only U+0020 counts as a blank.
#include <QString>
#include <QStringView>

namespace quillet {

// The text without blanks at either end (tabs and line breaks stay).
inline QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.mid(begin, end - begin);
}

// Trims blanks, turns each CR LF into a blank, folds runs of blanks, trims again.
QString collapseBlanks(const QString& text);

} // namespace quillet
