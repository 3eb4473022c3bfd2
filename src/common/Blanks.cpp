#include "common/Blanks.h"

namespace quillet {

QString collapseBlanks(const QString& text)
{
    // One pass turns each CR LF pair into a blank and folds any run of blanks,
    // as pair replacement repeated until none is left would. (QString::replace
    // moves the tail once per batch of matches: quadratic on long hostile text.)
    const QStringView trimmed = trimBlanks(text);
    QString folded;
    folded.reserve(trimmed.size());
    const qsizetype size = trimmed.size();
    for (qsizetype i = 0; i < size; ++i) {
        QChar ch = trimmed.at(i);
        if (ch == QLatin1Char('\r') && i + 1 < size && trimmed.at(i + 1) == QLatin1Char('\n')) {
            ch = QLatin1Char(' ');
            ++i;
        }
        if (ch == QLatin1Char(' ') && !folded.isEmpty() && folded.back() == QLatin1Char(' '))
            continue;
        folded.append(ch);
    }
    return trimBlanks(folded).toString();
}

} // namespace quillet
