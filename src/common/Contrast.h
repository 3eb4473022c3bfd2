#pragma once
// Readable colours: the luminance contrast of two colours (as the web's
// accessibility rules measure it) and the nearest readable shade of a colour.
#include <QColor>

namespace quillet {

// Text and what it sits on differ at least this much (WCAG level AA).
inline constexpr double kReadableContrast = 4.5;
// What colours are chosen for (WCAG level AAA): smoothed letters never reach
// their full colour, and panels shade the background a little.
inline constexpr double kComfortableContrast = 7.0;

// 0 for black to 1 for white.
double relativeLuminance(const QColor& colour);
// 1 (same luminance) to 21 (black on white), whichever colour is lighter.
double contrastRatio(const QColor& a, const QColor& b);

// A dark theme: its list background (base) is darker than its list text.
bool isDarkTheme(const QColor& base, const QColor& text);

// `wanted` when it differs from `other` by at least `ratio`; otherwise the
// first shade of it, mixed towards black or white (away from `other`), that
// does. Black or white always reach 4.5 against any colour.
QColor readableAgainst(const QColor& wanted, const QColor& other, double ratio = kReadableContrast);

} // namespace quillet
