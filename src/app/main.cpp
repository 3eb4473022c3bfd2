// Quillet Sniper: watches auctions from the notification area and bids by itself.
#include "bidding/ui/BrowserEngine.h"
#include "common/AppPaths.h"
#include "common/Lifecycle.h"
#include "shell/AppIcons.h"
#include "shell/Application.h"
#include "shell/UnixSignals.h"
#include "store/SettingsStore.h"
#include "upkeep/BrowserSettingsCheck.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A state request or an end request may come as soon as the process exists.
    quillet::UnixSignals::catchEarly();
    // The browser engine reads its flags when the application object is made;
    // the TLS versions come from the browser settings in the store. The store
    // is opened once for the whole run, so what its opening found (a file moved
    // aside, one that cannot be written) reaches the program.
    auto store = std::make_unique<quillet::SettingsStore>(quillet::AppPaths::storeFile());
    quillet::configureBrowserEngine(quillet::tlsEngineFlags(quillet::readBrowserSettings(*store).secureProtocols));
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources); // the icons live in a static library
    QApplication::setApplicationName(QStringLiteral("Quillet Sniper"));
    QApplication::setOrganizationName(QStringLiteral("Oltrane"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window and dialog carries the program's icon.
    QApplication::setWindowIcon(quillet::AppIcons::application());

    // The whole command line counts, as one text.
    const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' '));
    quillet::Application program(std::move(store));
    // start() may already have ended the program (a second copy).
    if (!program.start(commandLine) || quillet::Lifecycle::ending())
        return 0;
    QTimer::singleShot(0, [] {
        std::fprintf(stderr, "Quillet Sniper running (pid %d)\n", static_cast<int>(::getpid()));
        std::fflush(stderr);
    });
    return app.exec();
}
