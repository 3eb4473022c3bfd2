#pragma once
// Text in a colour of the program's own (a warning in red, a link in blue)
// that stays readable whatever the desktop's theme: the colour itself where it
// reads on its background, else the nearest shade of it that does.
#include <QColor>

class QWidget;

namespace quillet {

// Shows the widget's text in `wanted` or its nearest readable shade against
// what the widget is drawn on (the background of the nearest widget that
// fills its own); again after the desktop's palette changes.
void showTextIn(QWidget* widget, const QColor& wanted);
// The palette's own text colour again.
void showPaletteText(QWidget* widget);

} // namespace quillet
