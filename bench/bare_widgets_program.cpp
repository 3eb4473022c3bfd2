// The yardstick of bench_startup: a bare Qt Widgets program linked with the
// libraries quillet-sniper links, that makes its main window (hidden, as the
// program starts in the notification area; shown with "/show"), says that its
// event loop runs and ends on SIGTERM.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::signal(SIGTERM, [](int) { _exit(0); });
    QApplication app(argc, argv);
    QMainWindow window;
    if (app.arguments().contains(QStringLiteral("/show"))) {
        window.resize(800, 600);
        window.show();
    }
    QTimer::singleShot(0, [] {
        std::fprintf(stderr, "Quillet Sniper running (pid %d)\n", static_cast<int>(::getpid()));
        std::fflush(stderr);
    });
    return app.exec();
}
