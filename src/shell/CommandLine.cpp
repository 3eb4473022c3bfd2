#include "shell/CommandLine.h"

#include "bidding/BidJournal.h"
#include "common/AppPaths.h"
#include "store/UserKeySource.h"
#include "browser/CachePurge.h"

namespace quillet {

CommandLineRequest commandLineRequest(const QStringList& arguments)
{
    const auto any = [&arguments](const char* longName, const char* shortName) {
        return arguments.contains(QLatin1String(longName)) || arguments.contains(QLatin1String(shortName));
    };
    if (any("--help", "-h"))
        return CommandLineRequest::Help;
    if (any("--version", "-v"))
        return CommandLineRequest::Version;
    return CommandLineRequest::Run;
}

QString versionText()
{
    return QStringLiteral("Quillet Sniper " QUILLET_VERSION);
}

QString helpText()
{
    return QStringLiteral("Usage: quillet-sniper [/show]\n"
                          "       quillet-sniper --help | --version\n"
                          "\n"
                          "Quillet Sniper watches online auctions from the notification area and bids\n"
                          "for you in their last seconds.\n"
                          "\n"
                          "  /show          show the main window at start (any letter case; it must be\n"
                          "                 the whole command line). Without it the program starts in\n"
                          "                 the notification area: double-click its icon to show it.\n"
                          "  -h, --help     show this text and end\n"
                          "  -v, --version  show the version and end\n"
                          "\n"
                          "One copy runs per user: starting it again shows the running copy's main\n"
                          "window. It ends through Exit (main menu or tray menu), the end of the session,\n"
                          "or SIGTERM, SIGINT or SIGHUP; SIGUSR1 writes its state on stderr.\n"
                          "\n"
                          "Files:\n"
                          "  settings, sign-in and watch list   %1\n"
                          "                                     (QUILLET_STORE overrides the path)\n"
                          "  master key without a keyring       %2\n"
                          "  bid journal                        %3\n"
                          "  browser cache                      %4\n"
                          "  single-instance lock and channel   %5\n"
                          "                                     %6\n")
        .arg(AppPaths::storeFile(), UserKeySource::defaultKeyFile(), BidJournal::defaultPath(), browserCachePath(),
            AppPaths::instanceLockFile(), AppPaths::instanceSocket());
}

} // namespace quillet
