// quillet-tool: diagnostics and backup over the program's own store and parsers.
#include "Commands.h"

#include "common/Translations.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <map>

namespace quillet::tool {

// Prints the reason on stderr after the tool's name and returns 1, which each command returns as
// its exit status.
int fail(const QString& reason)
{
    std::fprintf(stderr, "quillet-tool: %s\n", qUtf8Printable(reason));
    return 1;
}

QString helpText()
{
    // Only the help text and the failure reasons are translated; values printed by the commands
    // are left as they are.
    return QCoreApplication::translate("quillet-tool",
        "Usage: quillet-tool COMMAND [ARGUMENTS]\n"
        "       quillet-tool --help\n"
        "\n"
        "Looks into and backs up Quillet Sniper's store, and tries its page readers.\n"
        "\n"
        "Commands:\n"
        "  store list PATH             print the subkeys and values under a key\n"
        "  store get PATH NAME         print one value as the program reads it\n"
        "  store set PATH NAME TEXT    store a text value\n"
        "  store set-number PATH NAME N\n"
        "                              store a number from 0 to 4294967295\n"
        "  store delete-key PATH       delete a key that has no subkeys\n"
        "  store export                write the whole store on standard output (a backup)\n"
        "  store import FILE           read such a backup into the store (- reads stdin)\n"
        "  store set-login USER        set the site's user name; the password is read as\n"
        "                              one line from standard input and kept encrypted\n"
        "  parse-item FILE             read a saved item page and print its fields as JSON\n"
        "  item-date TEXT              read an item page's end date\n"
        "  site-date TEXT              read the site's time page text\n"
        "  harvest FILE [--items N] [--item-base URL]\n"
        "                              list the items a saved search result page would add\n"
        "\n"
        "A key PATH is written with backslashes, as in 'Software\\Oltrane\\Oltrane\\Items'.\n"
        "QUILLET_STORE names another store file. Exit status: 0 done, 1 failed (the\n"
        "reason is on standard error).\n");
}

} // namespace quillet::tool

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Help and the reasons on stderr in the user's language; printed values are data.
    quillet::installTranslations(app);
    using namespace quillet::tool;
    // Each entry gets the arguments after the command name; lookup is exact and case-sensitive.
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        { QStringLiteral("store"), storeCommand },
        { QStringLiteral("parse-item"), parseItemCommand },
        { QStringLiteral("item-date"), itemDateCommand },
        { QStringLiteral("site-date"), siteDateCommand },
        { QStringLiteral("harvest"), harvestCommand },
    };
    // The program name is dropped, so args[0] is the command name.
    QStringList args = app.arguments().mid(1);
    // Help is given only when --help or -h is the only argument; "store --help" goes to the store
    // command, which answers with its own usage error.
    if (args.size() == 1 && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        std::fputs(qUtf8Printable(helpText()), stdout);
        return 0;
    }
    // A missing or unknown command prints the usage line and exits with 1.
    if (args.isEmpty() || !commands.count(args.first()))
        return fail(QCoreApplication::translate(
            "quillet-tool", "usage: quillet-tool store|parse-item|item-date|site-date|harvest ..."));
    // takeFirst removes the command name, so each handler sees only its own arguments, such as
    // ["list", "PATH"] for store.
    const QString name = args.takeFirst();
    return commands.at(name)(args);
}
