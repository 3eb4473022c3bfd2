#pragma once
// Adding an item to the watch list: the one path for the add button, drops and
// the search agent's harvest.
#include <QString>
#include <QtGlobal>

namespace quillet {

class ListSaver;
class WatchListModel;

// Messages the window shows around an add (translated where shown).
inline constexpr auto kDuplicateMessage
    = QT_TRANSLATE_NOOP("ListCommandBoxes", "This item is already on your watch list.");
inline constexpr auto kDuplicateCaption = QT_TRANSLATE_NOOP("ListCommandBoxes", "Add Item");
inline constexpr auto kNotAnItemNumberMessage = QT_TRANSLATE_NOOP(
    "ListCommandBoxes", "This is not an item number: type the auction's number (1 to 19 digits) or paste its address.");

// False, changing nothing, when the item number is empty or only white space
// (such a row could never be read from the site), or when a row with exactly
// this item number (same characters, case and blanks) is listed. Otherwise
// appends the starting row, re-sorts by the current sort state, saves the list
// through the one save path and gives true.
bool addItem(WatchListModel& model, ListSaver& saver, const QString& itemNumber, const QString& itemTitle = {},
    const QString& itemPrice = {});

// The item number of what was typed or pasted in the add box: the text with
// blanks removed at both ends, or, for a pasted search-result or item-page
// address, the number inside it as a drop reads it.
QString addNumberText(const QString& typed);

// True for a number the site can have: 1 to 19 ASCII digits, nothing else.
bool isItemNumber(const QString& text);

// True for an item number that names nothing: empty or white space only.
inline bool isBlankItemNumber(const QString& itemNumber)
{
    return itemNumber.trimmed().isEmpty();
}

} // namespace quillet
