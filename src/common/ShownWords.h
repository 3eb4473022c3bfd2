#pragma once
// The fixed English words the program writes into its data (cells, notes,
// journal reasons and outcomes) shown in the user's language. The data keep
// the English, which code compares and the journal reads back; only what is
// shown goes through here. Any other text (a site's answer, an item title)
// is shown as it is.
#include <QString>

namespace quillet {

// text in the user's language when it is one of the known words, or one of
// the known sentences around a varying part (the part kept as it is);
// otherwise text unchanged. Blanks around the words are kept.
QString shownWords(const QString& text);

} // namespace quillet
