#pragma once
// The main window and the tray as sniping and bidding see them.
#include "bidding/ui/BiddingSurface.h"

namespace quillet {

class MainWindow;
class TrayIcon;

// tray may be null (no icon: the outcome goes unsaid there).
BiddingSurface biddingSurface(MainWindow& window, TrayIcon* tray);

} // namespace quillet
