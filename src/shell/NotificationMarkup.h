#pragma once
// Whether the desktop shows the tray's message bodies as markup: so when the
// icon goes through the desktop's status notifier and its notification
// service reads markup in bodies. Qt's own balloon shows plain text.
#include <QString>

namespace quillet {

// Asks the session bus (briefly bounded); false without one.
bool trayMessagesReadMarkup();

// The body to hand over for the text to show as it stands.
QString trayMessageBody(const QString& text, bool readsMarkup);

} // namespace quillet
