#include "common/LowerCase.h"

#include <algorithm>

namespace quillet {
namespace {

char16_t asciiLower(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
}

} // namespace

QString asciiLower(const QString& text)
{
    // A text without an upper-case letter is shared, not copied: the store's
    // image keeps one string per key name, not two.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return asciiLower(ch.unicode()) != ch.unicode(); }))
        return text;
    QString result = text;
    for (QChar& ch : result)
        ch = QChar(asciiLower(ch.unicode()));
    return result;
}

QString lowerKeepingPositions(const QString& text)
{
    QString result = text;
    QChar* out = result.data();
    const qsizetype size = result.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = out[i].unicode();
        if (u < 0x80) {
            out[i] = QChar(asciiLower(u));
        } else if (!out[i].isSurrogate()) {
            const QChar lower = out[i].toLower();
            if (lower.unicode() >= 0x80)
                out[i] = lower;
        }
    }
    return result;
}

} // namespace quillet
