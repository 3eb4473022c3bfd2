/*
 * Sorts the command-line words into one request before the program starts, and builds the texts
 * printed for the usage, version and help answers. commandLineRequest asks unknownOption first, so
 * a refused word outranks any help or version word; only then are the two known option pairs
 * looked for. helpText puts the two usage lines in front of the help body and fills in this user's
 * file paths.
 */
#include "shell/CommandLine.h"

#include "bidding/BidJournal.h"
#include "browser/CachePurge.h"
#include "common/AppPaths.h"
#include "store/UserKeySource.h"

#include <QCoreApplication>

namespace quillet {

QString unknownOption(const QStringList& arguments)
{
    // Matches are exact and case-sensitive, so "--Help" or "-H" counts as unknown.
    static const QStringList known { QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--version"),
        QStringLiteral("-v") };
    // Only words starting with '-' are checked, so "/show" and other plain words pass; for
    // ["/show", "-x", "-y"] the result is "-x", the first offender.
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')) && !known.contains(argument))
            return argument;
    }
    return {};
}

CommandLineRequest commandLineRequest(const QStringList& arguments)
{
    // Checked first: ["--help", "--bogus"] gives UnknownOption, not Help.
    if (!unknownOption(arguments).isEmpty())
        return CommandLineRequest::UnknownOption;
    const auto any = [&arguments](const char* longName, const char* shortName) {
        return arguments.contains(QLatin1String(longName)) || arguments.contains(QLatin1String(shortName));
    };
    // Help is tested before version, so ["-v", "-h"] asks for Help.
    if (any("--help", "-h"))
        return CommandLineRequest::Help;
    if (any("--version", "-v"))
        return CommandLineRequest::Version;
    return CommandLineRequest::Run;
}

QString versionText()
{
    // QUILLET_VERSION has to expand to a string literal, since it is joined to the text at compile
    // time.
    return QStringLiteral("Quillet Sniper " QUILLET_VERSION);
}

QString usageText()
{
    return QCoreApplication::translate("CommandLine",
        "Usage: quillet-sniper [/show]\n"
        "       quillet-sniper --help | --version\n");
}

QString helpText()
{
    // %1 to %6 take the six paths of the arg call in the order given.
    return usageText()
        + QCoreApplication::translate("CommandLine",
            "\n"
            "Quillet Sniper watches online auctions from the notification area and bids\n"
            "for you in their last seconds.\n"
            "\n"
            "  /show          show the main window at start (any letter case; it must be\n"
            "                 the whole command line). Without it the program starts in\n"
            "                 the notification area: double-click its icon to show it.\n"
            "  -h, --help     show this text and end\n"
            "  -v, --version  show the version and end\n"
            "Any other option is refused: the usage goes to stderr, exit status 2.\n"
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
            "                                     %6\n"
            "                                     (in $XDG_RUNTIME_DIR when it is yours\n"
            "                                     with mode 0700, else in your cache)\n")
              .arg(AppPaths::storeFile(), UserKeySource::defaultKeyFile(), BidJournal::defaultPath(),
                  browserCachePath(), AppPaths::instanceLockFile(), AppPaths::instanceSocket());
}

} // namespace quillet
