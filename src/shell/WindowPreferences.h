#pragma once
// The preferences the main window shows: read at start into the program's
// state and the window's switches; each change of a switch is stored at once.
#include "store/Preferences.h"

namespace quillet {

class MainWindow;
class SettingsStore;
struct ProgramState;

Preferences showStoredPreferences(SettingsStore& store, ProgramState& state, MainWindow& window);

// The automatic refresh's interval as chosen ("30 Sec" ... "60 Min").
void applyInterval(SettingsStore& store, ProgramState& state, const QString& text);

} // namespace quillet
