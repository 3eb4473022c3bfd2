#pragma once
// Start-up settings of the embedded browser engine. The engine reads its
// command line once, when the first page is made, from the environment:
// configureBrowserEngine() must run before the QApplication is constructed.
#include <QStringList>

namespace quillet {

// Sets QTWEBENGINE_CHROMIUM_FLAGS from what is already there, the flags this
// machine needs (no sandbox as root, no GPU on a display without direct
// rendering such as Xvfb) and extraFlags (from the user's settings), and asks
// for the shared OpenGL contexts the engine wants. On such a display the
// windows that hold a page are drawn by Qt Quick's software renderer
// (QT_QUICK_BACKEND, unless already set).
void configureBrowserEngine(const QStringList& extraFlags = {});

// The engine flags that configureBrowserEngine() would add on this machine,
// before the extra ones; exposed for tests.
QStringList machineBrowserFlags();

} // namespace quillet
