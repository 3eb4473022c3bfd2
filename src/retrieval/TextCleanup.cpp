/*
 * Strips markup tags: every character from a '<' through the next '>' is dropped, so "a<b>c" gives
 * "ac".
 */
#include "retrieval/ItemPage.h"

namespace quillet {

QString stripTags(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inside = false;
    for (const QChar ch : text) {
        // An unclosed '<' drops all that follows; a lone '>' stays.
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
