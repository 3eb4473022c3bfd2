#pragma once
// The name of a snipe group as the user typed it, as it is kept, and as two
// names compare: "GPU" and " gpu " are one group.
#include <QString>

namespace quillet::GroupName {

inline constexpr qsizetype kMaxLength = 40;

// What is kept of a typed name: blanks at either end dropped, inner runs of
// blanks made one, at most kMaxLength characters. Empty means no group.
QString cleaned(const QString& typed);

// The form names compare in: cleaned, letter case folded. Empty for no group.
QString key(const QString& name);

} // namespace quillet::GroupName
