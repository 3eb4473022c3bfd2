#pragma once
// How a row is painted: its state colour (the Color cell) adapted to the
// desktop's palette, so its text reads in light and dark themes alike. The
// Color cell itself never changes for this.
#include <QColor>

namespace quillet {

struct RowShade {
    QColor background;
    QColor text;

    bool operator==(const RowShade&) const = default;
};

// rowColour: the colour the row is to show (its Color cell, or a highlight);
// base and text: the palette's list background and list text.
// In a light palette the row shows rowColour itself. In a dark one (base
// darker than text) a white row shows the palette's own base, and any other
// colour is darkened until the palette's text reads on it comfortably. The
// text is the palette's, or the nearest shade of it that does.
RowShade rowShade(const QColor& rowColour, const QColor& base, const QColor& text);

} // namespace quillet
