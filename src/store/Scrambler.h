#pragma once
// The one-byte scrambler of the stored user name (and of passwords stored in
// the older form): each character's Windows-1252 byte XOR a key byte.
#include <QString>
#include <QtGlobal>

namespace quillet {

inline constexpr quint8 kUserNameKey = 0x5A;
inline constexpr quint8 kPasswordKey = 0x3C;

// Its own inverse: scramble(scramble(t, k), k) == t, and the length is kept.
// Two bytes keep their value so that no NUL is ever produced (a stored text
// is read only up to its first NUL): the key byte itself and NUL. Characters
// outside Windows-1252 have no byte and pass through unchanged.
QString scramble(const QString& text, quint8 keyByte);

} // namespace quillet
