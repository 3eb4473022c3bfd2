#pragma once
// Lower-casing that keeps positions: one character in, one character out, so a
// position found in the copy addresses the same character in the original.
#include <QString>

namespace quillet {

// A-Z become a-z; every other character stays as it is. Matches the letter-case
// folding of SQLite's NOCASE and of the stored key names.
QString asciiLower(const QString& text);

// For marker searches in page text: ASCII letters are lowered; any other
// character is lowered only when its lower-case form is a single non-ASCII
// character, so no foreign letter (the Kelvin sign, a dotted capital I) can ever
// turn into part of an ASCII marker.
QString lowerKeepingPositions(const QString& text);

} // namespace quillet
