#pragma once
// What sniping and bidding need of the main window and the tray, wired by
// the shell: the bid status line, the window's switches, the list's
// selection, and the message that tells a run's outcome.
#include <QString>
#include <functional>

namespace quillet {

struct BiddingSurface {
    std::function<QString()> bidStatus;
    std::function<void(const QString&)> setBidStatus;
    // "Don't Snipe after first Win." is checked.
    std::function<bool()> stopAfterWin;
    // The browser window is shown during runs ("Show Bro").
    std::function<bool()> showBrowserDuringRuns;
    // Let the main window go below other windows.
    std::function<void()> releaseOnTop;
    // The busy pointer of the main window.
    std::function<void(bool)> setBusy;
    // The list's selected row (1-based, 0 for none); only the user moves it.
    std::function<int()> selectedRow;
    // Tells the user a run's outcome (the tray's message); warning: not a plain success.
    std::function<void(const QString& text, bool warning)> tellOutcome;
};

} // namespace quillet
