#pragma once
// Why this launch does not run, told on stderr (and, when the user must act,
// in a message box): the program never ends without saying why.
#include <QString>

class QWidget;

namespace quillet {

class SingleInstance;

inline constexpr auto kHandedOverText
    = QT_TRANSLATE_NOOP("StartRefusal", "Quillet Sniper is already running; its window was shown.");

// Tells what the single-instance decision means for this launch. Gives the
// exit status when this launch ends (0 handed over, 1 cannot run), or -1
// when it runs (a take-over is told on stderr too).
int tellInstanceOutcome(const SingleInstance& instance, QWidget* window);

} // namespace quillet
