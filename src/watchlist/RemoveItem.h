#pragma once
// Removing a row from the watch list (the window checks its own guards first).
namespace quillet {

class ItemStoreMirror;
class WatchListModel;

// Removes the row at row1 (1-based), saves the list and, when rows remain,
// repaints the colours. A position outside 1..count does nothing: false.
bool removeSelected(WatchListModel& model, ItemStoreMirror& store, int row1);

} // namespace quillet
