#pragma once
// The maximum bid typed in the bid dialog.
#include <QLocale>
#include <QString>

namespace quillet {

// The text as typed when it reads as a finite number (in the C locale or the
// user's own), else "0". The site judges the amount itself.
QString validatedMaximum(const QString& text, const QLocale& locale);

} // namespace quillet
