/*
 * Picks a row's painted background and text from its state colour and the palette, adapting the
 * colours only when the theme is dark.
 */
#include "watchlist/RowShade.h"

#include "common/Contrast.h"

namespace quillet {

RowShade rowShade(const QColor& rowColour, const QColor& base, const QColor& text)
{
    QColor background = rowColour;
    if (isDarkTheme(base, text))
        background = rowColour == QColor(Qt::white) ? base : readableAgainst(rowColour, text, kComfortableContrast);
    return { background, readableAgainst(text, background, kComfortableContrast) };
}

} // namespace quillet
