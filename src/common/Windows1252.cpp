/*
 * Converts between Windows-1252 bytes and text, one UTF-16 unit per byte in both directions. Both
 * functions share the 32-entry table for bytes 0x80..0x9F; every other byte has the same value as
 * its code point.
 */
#include "common/Windows1252.h"

#include <array>

namespace quillet {
namespace {

// 0x80..0x9F differ from Latin-1; undefined bytes map to their C1 control code
// so that every byte still gives exactly one character.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

QString decodeWindows1252(const QByteArray& bytes)
{
    // Sized once from the byte count, because each byte yields exactly one unit, and filled
    // through a raw pointer.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(kHighTable[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

QByteArray encodeWindows1252(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte = static_cast<char>(u);
        } else {
            // A linear search of the table: a character at index i becomes byte 0x80 + i. The
            // entries are distinct, so decoded text encodes back to the same bytes.
            for (std::size_t i = 0; i < kHighTable.size(); ++i) {
                if (kHighTable[i] == u) {
                    byte = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        *out++ = byte;
    }
    return bytes;
}

} // namespace quillet
