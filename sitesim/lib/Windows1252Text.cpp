/*
 * Converts text between QString and Windows-1252 bytes. Bytes 0x00-0x7F and 0xA0-0xFF are the same
 * numbers as their code points, and the 32-entry table covers only 0x80-0x9F. Encoding looks each
 * UTF-16 unit up in that table. Decoding indexes the table directly. decodeQueryValue tries strict
 * UTF-8 first and falls back to this decoder on any error.
 */
#include "Windows1252Text.h"

#include <QStringDecoder>

namespace quillet::sitesim {

namespace {

// 0x80-0x9F; 0 marks the five unassigned bytes.
constexpr char16_t kHighPunctuation[32] = {
    0x20AC,
    0,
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
    0,
    0x017D,
    0,
    0,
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
    0,
    0x017E,
    0x0178,
};

} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // These ranges pass through unchanged, so a char cast is exact; for example, U+00E9
        // becomes byte 0xE9.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        // Anything not found in the table becomes '?'. The search works on UTF-16 units, so a
        // character outside the Basic Multilingual Plane gives two '?' bytes, one for each
        // surrogate half.
        char byte = '?';
        // A linear search of the table; a match at index i gives byte 0x80 + i.
        for (int i = 0; i < 32; ++i) {
            if (kHighPunctuation[i] != 0 && kHighPunctuation[i] == u) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(byte);
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // In 0x80-0x9F the table decides, and a zero entry gives U+FFFD.
        if (b >= 0x80 && b < 0xA0) {
            const char16_t u = kHighPunctuation[b - 0x80];
            out.append(QChar(u != 0 ? u : char16_t(0xFFFD)));
        } else {
            out.append(QChar(char16_t(b)));
        }
    }
    return out;
}

QString decodeQueryValue(const std::string& raw)
{
    const QByteArray bytes = QByteArray::fromStdString(raw);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // If any part of the bytes fails as UTF-8, the whole value is decoded again from the start as
    // Windows-1252. For example, a lone byte 0xE9 is invalid UTF-8 and comes back as U+00E9.
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

} // namespace quillet::sitesim
