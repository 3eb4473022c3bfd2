#pragma once
// What a text dropped on the watch list asks for: a bare number is added as
// dropped; a link to a search result or an item page gives the number inside it.
#include <QString>
#include <QtGlobal>

namespace quillet {

inline constexpr auto kCantDropMessage = QT_TRANSLATE_NOOP("ListCommandBoxes", "Can't Drop the item");

struct DropResult {
    enum class Kind { AddNumber, CantDrop };
    Kind kind = Kind::CantDrop;
    QString number; // the item number to add, for AddNumber

    bool operator==(const DropResult&) const = default;
};

// A number here: optional blanks, an optional '+' or '-', ASCII digits with at
// most one '.' (at least one digit), optional blanks. Nothing else (no
// exponent, no group separators, no tabs or line breaks).
bool isDroppedNumber(const QString& text);

// Classifies the dropped plain text. Links are matched by marker words in any
// letter case: "itemz" ... "qq" when "itemz" occurs, else "item=" ... "&ss".
// A missing start marker, an end marker missing after it, or nothing but
// blanks between them gives CantDrop.
DropResult readDroppedText(const QString& text);

} // namespace quillet
