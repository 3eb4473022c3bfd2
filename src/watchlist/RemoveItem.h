#pragma once
// Removing a row from the watch list (the window checks its own guards first).
#include <QString>

namespace quillet {

class ListSaver;
class WatchListModel;

// Removes the row at row1 (1-based), saves the list and, when rows remain,
// repaints the colours. A position outside 1..count does nothing: false.
bool removeSelected(WatchListModel& model, ListSaver& saver, int row1);

// What to ask before the row at row1 goes: a row with a snipe armed or a bid
// under way is not removed by one key. Empty when it may simply go.
QString removalQuestion(const WatchListModel& model, int row1);

} // namespace quillet
