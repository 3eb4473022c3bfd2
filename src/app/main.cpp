// Quillet Sniper: watches auctions from the notification area and bids by itself.
#include "browser/ui/BrowserEngine.h"
#include "common/AppPaths.h"
#include "common/Lifecycle.h"
#include "common/Translations.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/UnixSignals.h"
#include "store/SettingsStore.h"
#include "upkeep/BrowserSettingsCheck.h"
#include "widgets/AppIcons.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// --help and --version answer on stdout before anything starts; an unknown
// option gets the usage on stderr and status 2. Nothing else is the answer.
std::optional<int> answeredOnTheSpot(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const quillet::CommandLineRequest request = quillet::commandLineRequest(arguments);
    if (request == quillet::CommandLineRequest::Run)
        return std::nullopt;
    // The answer is in the user's language: a core application of its own
    // for the catalogues, gone before the program's starts.
    int coreArgc = 1;
    QCoreApplication core(coreArgc, argv);
    quillet::installTranslations(core);
    QString text;
    switch (request) {
    case quillet::CommandLineRequest::Help:
        text = quillet::helpText();
        break;
    case quillet::CommandLineRequest::Version:
        text = quillet::versionText() + QLatin1Char('\n');
        break;
    case quillet::CommandLineRequest::UnknownOption: {
        const QByteArray bytes = (QCoreApplication::translate("CommandLine", "quillet-sniper: unknown option: %1\n")
                                      .arg(quillet::unknownOption(arguments))
            + quillet::usageText()
            + QCoreApplication::translate("CommandLine", "Try 'quillet-sniper --help' for more.\n"))
                                     .toLocal8Bit();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        return 2;
    }
    case quillet::CommandLineRequest::Run:
        return std::nullopt;
    }
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = answeredOnTheSpot(argc, argv))
        return *status;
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
    quillet::installTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Quillet Sniper"));
    QApplication::setOrganizationName(QStringLiteral("Oltrane"));
    // The installed desktop entry: the desktop finds the program's name and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLET_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window and dialog carries the program's icon.
    QApplication::setWindowIcon(quillet::AppIcons::application());

    // The whole command line counts, as one text.
    const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' '));
    quillet::Application program(std::move(store));
    // start() may already have ended the program (a second copy, or a signal
    // served while start-up waited).
    if (!program.start(commandLine))
        return program.startStatus();
    if (quillet::Lifecycle::ending()) {
        std::fprintf(stderr, "Quillet Sniper: asked to end while starting; ended.\n");
        return 0;
    }
    QTimer::singleShot(0, [] {
        std::fprintf(stderr, "Quillet Sniper running (pid %d)\n", static_cast<int>(::getpid()));
        std::fflush(stderr);
    });
    return app.exec();
}
