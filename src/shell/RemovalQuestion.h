#pragma once
// Removing the selected row on the user's word: one path for the Delete key,
// the button and the menu.
class QWidget;

namespace quillet {

class ListSaver;
class WatchListModel;

// Removes the row at row1. A row with a snipe armed or a bid under way goes
// only after a window-modal question whose default is No; the answer applies
// to the same item wherever the list has moved it meanwhile.
void removeRowAsking(QWidget* owner, WatchListModel& model, ListSaver& saver, int row1);

} // namespace quillet
