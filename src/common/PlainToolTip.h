#pragma once
// A tooltip that shows its text as it stands: a tooltip that looks like
// markup is read as markup, so text from the site is escaped and wrapped.
#include <QString>

namespace quillet {

// Empty for an empty text (no tooltip).
QString plainToolTip(const QString& text);

} // namespace quillet
