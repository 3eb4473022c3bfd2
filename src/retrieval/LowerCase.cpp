/*
 * Lowercases text one UTF-16 unit at a time, so its length and every index stay as given.
 */
#include "retrieval/LowerCase.h"

namespace quillet {

QString lowerKeepingPositions(const QString& text)
{
    QString result = text;
    QChar* out = result.data();
    const qsizetype size = result.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = out[i].unicode();
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                out[i] = QChar(static_cast<char16_t>(u + (u'a' - u'A')));
        } else if (!out[i].isSurrogate()) {
            const QChar lower = out[i].toLower();
            // A non-ASCII character whose lowercase is ASCII, such as the Kelvin sign, keeps its
            // case.
            if (lower.unicode() >= 0x80)
                out[i] = lower;
        }
    }
    return result;
}

} // namespace quillet
