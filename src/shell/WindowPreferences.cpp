/*
 * Loads the stored preferences into the program state and the window's switches, then wires the
 * window's switch signals so each change is written to the store straight away.
 */
#include "shell/WindowPreferences.h"

#include "common/ProgramState.h"
#include "shell/MainWindow.h"
#include "store/SettingsStore.h"

namespace quillet {

Preferences showStoredPreferences(SettingsStore& store, ProgramState& state, MainWindow& window)
{
    const Preferences prefs = readPreferences(store);
    state.userName = prefs.userName;
    state.password = prefs.password;
    window.showPreferences(prefs.stopAfterWin, prefs.autoUpdate, prefs.autoUpdateTime);
    // The lambdas hold store and state by reference, so both must outlive the window, which as the
    // context object ends the connections.
    QObject::connect(&window, &MainWindow::stopAfterWinClicked, &window,
        [&store](bool checked) { writeStopAfterWin(store, checked); });
    QObject::connect(
        &window, &MainWindow::autoUpdateClicked, &window, [&store](bool checked) { writeAutoUpdate(store, checked); });
    QObject::connect(&window, &MainWindow::intervalChosen, &window,
        [&store, &state](const QString& text) { applyInterval(store, state, text); });
    return prefs;
}

void applyInterval(SettingsStore& store, ProgramState& state, const QString& text)
{
    state.autoUpdateTicks = autoUpdateTicksFor(text);
    writeAutoUpdateTime(store, text);
}

} // namespace quillet
