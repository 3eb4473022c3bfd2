/*
 * Carries the list layout between the settings store and the window and model: applyListLayout
 * pushes column widths, window place and sort into them, and saveListLayout gathers them back and
 * writes them.
 */
#include "shell/WindowLayout.h"

#include "shell/MainWindow.h"
#include "watchlist/ListLayout.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

QByteArray applyListLayout(const SettingsStore& store, MainWindow& window, WatchListModel& model)
{
    const ListLayout layout = readListLayout(store);
    window.setColumnWidths(layout.columnWidths);
    // An empty stored place leaves the window where it opens.
    if (!layout.windowGeometry.isEmpty())
        window.restoreGeometry(layout.windowGeometry);
    model.sortByHeader(layout.sortHeaderColumn, layout.sortOrder);
    return layout.windowGeometry;
}

void saveListLayout(
    SettingsStore& store, const MainWindow& window, const WatchListModel& model, const QByteArray& keptGeometry)
{
    ListLayout layout;
    layout.columnWidths = window.columnWidths();
    // A negative sort column is stored as 0.
    layout.sortHeaderColumn = qMax(0, model.sortHeaderColumn());
    layout.sortOrder = model.sortOrder();
    layout.windowGeometry = window.wasShown() ? window.saveGeometry() : keptGeometry;
    writeListLayout(store, layout);
}

} // namespace quillet
