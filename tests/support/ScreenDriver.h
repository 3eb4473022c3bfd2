#pragma once
// Drives the real program's windows on the test display as a user would:
// pointer and keyboard through xdotool, places and texts from the program's
// state report (its "windows" and "trayIcon" parts).
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace quillet::test {

namespace ScreenDriver {

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const QStringList& arguments);
void moveTo(QPoint point);
// Presses and releases a button (1 primary, 3 secondary) `count` times at point.
bool click(QPoint point, int button = 1, int count = 1);
bool typeText(const QString& text);
// A key name as xdotool knows it ("Escape", "Return", "ctrl+a").
bool key(const QString& name);

// The middle of a {x, y, w, h} rectangle of the report.
QPoint centre(const QJsonObject& rect);
// The whole of it.
QRect rectangle(const QJsonObject& rect);
// The first visible window whose object name (or, failing that, class) is `name`.
std::optional<QJsonObject> window(const QJsonObject& report, const QString& name);
// A control of a window found by object name or, failing that, by its text.
std::optional<QJsonObject> control(const QJsonObject& window, const QString& nameOrText);
// The texts of a window's controls of one kind ("label", "entry", "separator"...), in report order.
QStringList texts(const QJsonObject& window, const QString& kind);

} // namespace ScreenDriver
} // namespace quillet::test
