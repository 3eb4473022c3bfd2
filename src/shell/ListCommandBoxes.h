#pragma once
// The main window's list commands carried out by the watch list's commands,
// with the window's messages around them: a refused add, a drop that cannot
// be added, and the question before a row with a snipe armed or a bid under
// way goes.
namespace quillet {

class ListCommands;
class MainWindow;
class WatchListModel;

void wireListCommands(MainWindow& window, WatchListModel& model, ListCommands& commands);

} // namespace quillet
