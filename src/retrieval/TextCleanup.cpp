#include "retrieval/ItemPage.h"

namespace quillet {

QString cleanspaces(const QString& text)
{
    auto trimBlanks = [](const QString& s) {
        qsizetype begin = 0;
        qsizetype end = s.size();
        while (begin < end && s.at(begin) == QLatin1Char(' '))
            ++begin;
        while (end > begin && s.at(end - 1) == QLatin1Char(' '))
            --end;
        return s.mid(begin, end - begin);
    };
    QString result = trimBlanks(text);
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // One pass folds any run of blanks, as repeated pair replacement would.
    QString folded;
    folded.reserve(result.size());
    for (const QChar ch : result) {
        if (ch == QLatin1Char(' ') && !folded.isEmpty() && folded.back() == QLatin1Char(' '))
            continue;
        folded.append(ch);
    }
    return trimBlanks(folded);
}

QString striptags(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inside = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('<'))
            inside = true;
        if (!inside)
            result.append(ch);
        if (ch == QLatin1Char('>'))
            inside = false;
    }
    return result;
}

} // namespace quillet
