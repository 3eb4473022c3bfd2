#pragma once
// "About Quillet Sniper": the program's name, version and licence, and the
// vendor's web site when one is set.
#include <QString>

class QWidget;

namespace quillet {

// The box's text; vendorAddress may be empty (then no address is named).
QString aboutText(const QString& vendorAddress);

// Shows the box over owner and waits until it is closed.
void showAboutBox(QWidget* owner, const QString& vendorAddress);

} // namespace quillet
