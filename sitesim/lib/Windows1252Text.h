#pragma once
// The simulator's own Windows-1252 encoder, kept apart from the program's so that a
// fault in one cannot hide the same fault in the other.
#include <QByteArray>
#include <QString>

namespace quillet::sitesim {

// Characters outside Windows-1252 become '?'.
QByteArray toWindows1252(const QString& text);
// Bytes 0x80-0x9F map to the code page's punctuation; unassigned ones to U+FFFD.
QString fromWindows1252(const QByteArray& bytes);
// Query values arrive as raw bytes: UTF-8 when they are valid UTF-8, else Windows-1252.
QString decodeQueryValue(const std::string& raw);

} // namespace quillet::sitesim
