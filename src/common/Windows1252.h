#pragma once
// Site pages are Windows-1252: one character per byte, both ways.
#include <QByteArray>
#include <QString>

namespace quillet {

QString decodeWindows1252(const QByteArray& bytes);
// Characters outside Windows-1252 become '?'.
QByteArray encodeWindows1252(const QString& text);

} // namespace quillet
