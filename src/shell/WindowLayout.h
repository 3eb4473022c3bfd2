#pragma once
// The main window's layout as the user left it: column widths, the sort and
// the window's place, read at start and written on the way out.
#include <QByteArray>

namespace quillet {

class MainWindow;
class SettingsStore;
class WatchListModel;

// Applies the stored layout; gives the stored window place to keep.
QByteArray applyListLayout(const SettingsStore& store, MainWindow& window, WatchListModel& model);

// A window never shown in this run keeps the place it had (keptGeometry).
void saveListLayout(
    SettingsStore& store, const MainWindow& window, const WatchListModel& model, const QByteArray& keptGeometry);

} // namespace quillet
