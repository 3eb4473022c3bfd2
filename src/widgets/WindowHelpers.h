#pragma once
// Small window helpers shared by the windows of the program.
#include <QString>

class QWidget;

namespace quillet {

// Hands an http(s) address to the desktop's default browser; anything else,
// and any failure, is ignored. The program does not wait for the browser.
void openInBrowser(const QString& url);
// Keep a window above ordinary windows, or release it; position and size stay.
void keepWindowOnTop(QWidget* window);
void releaseWindowFromTop(QWidget* window);

} // namespace quillet
