#pragma once
// The program's own pictures, drawn as SVG (icons/*.svg) and rendered here at
// the sizes the desktop asks for: the application and tray icon, the logo,
// and the main window's toolbar icons.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace quillet::AppIcons {

enum class Tool { Setup, Update, Delete, GoTo, Search, Bid };

// The application icon, also the tray icon; rendered at 16 to 256 pixels.
QIcon application();
// The logo at its own size (166 x 70) times the device pixel ratio given.
// With a background colour, the name in it is shaded to read on it.
QPixmap logo(qreal devicePixelRatio = 1.0, const QColor& background = {});
// With a background colour, a picture drawn in one plain colour (the gear)
// is shaded to show on it.
QIcon tool(Tool which, const QColor& background = {});

// A picture rendered at exactly size x size pixels; null when the SVG cannot be read.
QPixmap render(const QString& svgResource, int size);

} // namespace quillet::AppIcons
