#pragma once
// The part of the state report that tells what a user sees besides the list:
// the visible windows and menus with their controls and screen places, and the
// notification icon. End-to-end tests find what to click from it.
#include <QJsonArray>
#include <QJsonObject>

namespace quillet {

class TrayIcon;

// Every visible top-level window, dialog or pop-up menu: object name, class,
// caption, screen rectangle, and its visible controls (buttons, labels, text
// boxes, menu entries, lists with the texts of their lines) with object name,
// text and screen rectangle. Text boxes
// that hide their text report only its length.
QJsonArray visibleWindowsReport();
// The icon: whether it is shown, its tip, its screen rectangle, and the tip
// shown on the screen right now (empty when none).
QJsonObject trayReport(const TrayIcon* tray);

} // namespace quillet
