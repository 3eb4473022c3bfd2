#include "browser/ui/BrowserEngine.h"

#include <QCoreApplication>

#include <X11/Xlib.h>
#include <unistd.h>

namespace quillet {
namespace {

// Xvfb and remote displays have neither DRI2 nor DRI3: the engine's GPU
// process would only fall back to slow software GL there, with errors.
bool displayHasDirectRendering()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    int opcode = 0;
    int event = 0;
    int error = 0;
    const bool direct = XQueryExtension(connection, "DRI3", &opcode, &event, &error)
        || XQueryExtension(connection, "DRI2", &opcode, &event, &error);
    XCloseDisplay(connection);
    return direct;
}

QStringList machineFlags(bool directRendering)
{
    QStringList flags;
    // The engine's sandbox refuses to run as root.
    if (::geteuid() == 0)
        flags << QStringLiteral("--no-sandbox");
    if (!directRendering)
        flags << QStringLiteral("--disable-gpu");
    return flags;
}

} // namespace

QStringList machineBrowserFlags()
{
    return machineFlags(displayHasDirectRendering());
}

void configureBrowserEngine(const QStringList& extraFlags)
{
    const bool direct = displayHasDirectRendering();
    QStringList flags
        = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& flag : machineFlags(direct) + extraFlags) {
        if (!flags.contains(flag))
            flags << flag;
    }
    if (!flags.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toLocal8Bit());
    // Without direct rendering, OpenGL is drawn by the processor too: a window
    // that holds a page would then be composed whole by software GL on every
    // repaint, a status text's included. Qt Quick's own software renderer
    // repaints only what changed. A backend the user chose stays.
    if (!direct && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace quillet
