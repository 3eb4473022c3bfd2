/*
 * XORs each character's Windows-1252 byte with a key byte and maps the result back to a character.
 * The mapping uses a 256-entry table built once by decoding every byte value. byteOf finds the
 * byte directly for ASCII and U+00A0 to U+00FF, and by searching the table for bytes 0x80 to 0x9F.
 */
#include "store/Scrambler.h"

#include "common/Windows1252.h"

#include <array>
#include <optional>

namespace quillet {
namespace {

// Every byte decodes to exactly one character, so the 256 characters below
// map back to their bytes one to one.
const std::array<QChar, 256>& byteChars()
{
    static const std::array<QChar, 256> table = [] {
        QByteArray bytes(256, '\0');
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<char>(i);
        const QString decoded = decodeWindows1252(bytes);
        std::array<QChar, 256> chars {};
        for (int i = 0; i < 256; ++i)
            chars[static_cast<std::size_t>(i)] = decoded.at(i);
        return chars;
    }();
    return table;
}

std::optional<quint8> byteOf(QChar ch)
{
    const char16_t u = ch.unicode();
    // Windows-1252 agrees with Latin-1 on these code points, so the byte is the code point itself.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<quint8>(u);
    const auto& chars = byteChars();
    for (int b = 0x80; b <= 0x9F; ++b) {
        if (chars[static_cast<std::size_t>(b)] == ch)
            return static_cast<quint8>(b);
    }
    return std::nullopt;
}

} // namespace

QString scramble(const QString& text, quint8 keyByte)
{
    QString result = text;
    for (QChar& ch : result) {
        const auto byte = byteOf(ch);
        if (!byte || *byte == 0 || *byte == keyByte)
            continue;
        ch = byteChars()[static_cast<quint8>(*byte ^ keyByte)];
    }
    return result;
}

} // namespace quillet
