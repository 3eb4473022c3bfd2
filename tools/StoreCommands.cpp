// quillet-tool store ...: look into and change the settings store, back it up
// and restore it, and set the sign-in data as the setup dialog does.
#include "Commands.h"

#include "common/AppPaths.h"
#include "store/Preferences.h"
#include "store/RegistryText.h"
#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace quillet::tool {
namespace {

void printLine(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

std::optional<SettingsStore::Value> findValue(const SettingsStore& store, const QString& key, const QString& name)
{
    // Names match case-insensitively, and the first match in the order valuesOf gives is returned.
    for (const auto& value : store.valuesOf(key)) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// One line from standard input, without its line end.
QString readLineFromStdin()
{
    QByteArray line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line += static_cast<char>(c);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

int list(SettingsStore& store, const QStringList& args)
{
    if (!store.keyExists(args[0]))
        return fail(QCoreApplication::translate("quillet-tool", "store list: no key %1").arg(args[0]));
    // Subkeys come first, each with a trailing backslash so they stand apart from the value lines
    // after them.
    for (const QString& sub : store.subkeys(args[0]))
        printLine(sub + QLatin1Char('\\'));
    for (const auto& value : store.valuesOf(args[0]))
        printLine(RegistryText::valueLine(value));
    return 0;
}

int get(SettingsStore& store, const QStringList& args)
{
    const auto value = findValue(store, args[0], args[1]);
    if (!value)
        return fail(
            QCoreApplication::translate("quillet-tool", "store get: no value %1 under %2").arg(args[1], args[0]));
    if (value->kind == SettingsStore::ValueKind::Number)
        printLine(QString::number(value->number));
    else
        printLine(store.readText(args[0], args[1])); // as the program reads it
    return 0;
}

// The value is read back after writing, and a missing value, a number kind or different text all
// count as failure.
int set(SettingsStore& store, const QStringList& args)
{
    store.writeText(args[0], args[1], args[2]);
    const auto written = findValue(store, args[0], args[1]);
    if (!written || written->kind != SettingsStore::ValueKind::Text || written->text != args[2])
        return fail(QCoreApplication::translate("quillet-tool", "store set: the value could not be written"));
    return 0;
}

int setNumber(SettingsStore& store, const QStringList& args)
{
    bool ok = false;
    const QString text = args[2].trimmed();
    // A 0x or 0X prefix selects hex, otherwise decimal after trimming: "0x10" gives 16, " 42 "
    // gives 42. toUInt rejects text above 4294967295, negatives and empty text.
    const quint32 number = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                     : text.toUInt(&ok, 10);
    if (!ok)
        return fail(
            QCoreApplication::translate("quillet-tool", "store set-number: %1 is not a number from 0 to 4294967295")
                .arg(args[2]));
    store.writeNumber(args[0], args[1], number);
    const auto written = findValue(store, args[0], args[1]);
    // Read back as set does, failing unless a number with the same value is now stored.
    if (!written || written->kind != SettingsStore::ValueKind::Number || written->number != number)
        return fail(QCoreApplication::translate("quillet-tool", "store set-number: the value could not be written"));
    return 0;
}

int deleteKey(SettingsStore& store, const QStringList& args)
{
    // A path with no non-empty parts, such as a lone backslash, is refused even if it exists.
    if (!store.keyExists(args[0]) || args[0].split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty())
        return fail(QCoreApplication::translate("quillet-tool", "store delete-key: no key %1").arg(args[0]));
    // Only leaf keys are deleted; a key with subkeys is left as it is.
    if (!store.subkeys(args[0]).isEmpty())
        return fail(QCoreApplication::translate("quillet-tool", "store delete-key: %1 still has subkeys").arg(args[0]));
    store.deleteKey(args[0]);
    // Deletion is confirmed by looking for the key again.
    if (store.keyExists(args[0]))
        return fail(
            QCoreApplication::translate("quillet-tool", "store delete-key: %1 could not be deleted").arg(args[0]));
    return 0;
}

int exportAll(SettingsStore& store, const QStringList&)
{
    const QByteArray bytes = RegistryText::exportTree(store).toUtf8();
    // A short write or failed flush is reported, since a backup cut off partway would otherwise
    // end with status 0.
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout)
            != static_cast<size_t>(bytes.size())
        || std::fflush(stdout) != 0)
        return fail(QCoreApplication::translate("quillet-tool", "store export: cannot write the output"));
    return 0;
}

int importFile(SettingsStore& store, const QStringList& args)
{
    QFile file(args[0]);
    // The name "-" reads the backup from standard input instead of a file.
    const bool opened
        = args[0] == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        return fail(QCoreApplication::translate("quillet-tool", "store import: cannot read %1").arg(args[0]));
    QString error;
    // The input is decoded as UTF-8, the encoding export writes.
    if (!RegistryText::importText(store, QString::fromUtf8(file.readAll()), &error))
        return fail(QCoreApplication::translate("quillet-tool", "store import: %1: %2").arg(args[0], error));
    return 0;
}

int setLogin(SettingsStore& store, const QStringList& args)
{
    // Only the user name is checked for being empty; an empty password line is passed on to
    // writeLogin.
    if (args[0].isEmpty())
        return fail(QCoreApplication::translate("quillet-tool", "store set-login: the user name is empty"));
    // The password comes from standard input rather than the command line.
    const QString password = readLineFromStdin();
    if (!writeLogin(store, args[0], password))
        return fail(QCoreApplication::translate(
            "quillet-tool", "store set-login: the password cannot be protected (no master key can be kept)"));
    return 0;
}

// argNames gives both the exact argument count a subcommand needs and the names printed in its
// usage message.
struct Command {
    QStringList argNames;
    std::function<int(SettingsStore&, const QStringList&)> run;
};

} // namespace

int storeCommand(const QStringList& args)
{
    const std::map<QString, Command> commands = {
        { QStringLiteral("list"), { { QStringLiteral("PATH") }, list } },
        { QStringLiteral("get"), { { QStringLiteral("PATH"), QStringLiteral("NAME") }, get } },
        { QStringLiteral("set"), { { QStringLiteral("PATH"), QStringLiteral("NAME"), QStringLiteral("TEXT") }, set } },
        { QStringLiteral("set-number"),
            { { QStringLiteral("PATH"), QStringLiteral("NAME"), QStringLiteral("N") }, setNumber } },
        { QStringLiteral("delete-key"), { { QStringLiteral("PATH") }, deleteKey } },
        { QStringLiteral("export"), { {}, exportAll } },
        { QStringLiteral("import"), { { QStringLiteral("FILE") }, importFile } },
        { QStringLiteral("set-login"), { { QStringLiteral("USER") }, setLogin } },
    };
    // Subcommand names match exactly and case-sensitively.
    if (args.isEmpty() || !commands.count(args.first()))
        return fail(QCoreApplication::translate("quillet-tool",
            "usage: quillet-tool store list|get|set|set-number|delete-key|export|import|set-login ..."));
    const QString name = args.first();
    const Command& command = commands.at(name);
    const QStringList rest = args.mid(1);
    // Extra or missing arguments are refused before the store is opened, so a bad command line
    // never touches the store.
    if (rest.size() != command.argNames.size()) {
        return fail(QCoreApplication::translate("quillet-tool", "usage: quillet-tool store %1 %2")
                        .arg(name, command.argNames.join(QLatin1Char(' '))));
    }
    // The store is opened only after the subcommand and its arguments are accepted.
    SettingsStore store(AppPaths::storeFile());
    return command.run(store, rest);
}

} // namespace quillet::tool
