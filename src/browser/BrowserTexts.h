#pragma once
// Texts of the mini browser's status bar, kept apart from the window so they
// can be checked without a display.
#include <QPoint>
#include <QString>
#include <optional>

namespace quillet {

// "Elapsed: 2.50 seconds", ".25" below one second (at least two decimals,
// no leading zero), rounded half up to the hundredth.
QString elapsedText(qint64 milliseconds);
// "512,384 16777215": pointer position and the colour under it as a 24-bit
// number (red in the low byte); only "512,384 " when no colour can be read.
QString pointerText(const QPoint& position, std::optional<quint32> colour);

} // namespace quillet
