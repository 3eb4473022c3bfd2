// harvest: walks a saved search result page as the search agent does.
#include "Commands.h"

#include "common/AppPaths.h"
#include "common/Windows1252.h"
#include "retrieval/StoredSiteAddresses.h"
#include "search/ResultHarvester.h"
#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <optional>

namespace quillet::tool {
namespace {

QString usage()
{
    return QCoreApplication::translate(
        "quillet-tool", "usage: quillet-tool harvest FILE [--items N] [--item-base URL]");
}

} // namespace

// Returns 0 after printing, or 1 through fail() for bad arguments or an unreadable file; nothing
// is printed to stdout before those checks pass.
int harvestCommand(const QStringList& args)
{
    QString path;
    // Used when --items is absent, and handed unchanged to walkResultPage as its count argument.
    float items = 5;
    std::optional<QString> itemBase;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A flag given as the last argument takes no value; it then fails the flag branches,
        // starts with "--" and so ends in the usage error, as with "harvest page.html --items".
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--items") && hasValue) {
            bool ok = false;
            items = args[++i].toFloat(&ok);
            if (!ok)
                return fail(QCoreApplication::translate("quillet-tool", "harvest: --items needs a number, not \"%1\"")
                                .arg(args[i]));
        } else if (arg == QLatin1String("--item-base") && hasValue) {
            itemBase = args[++i];
        } else if (path.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            path = arg;
        } else {
            return fail(usage());
        }
    }
    if (path.isEmpty())
        return fail(usage());

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("quillet-tool", "harvest: %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll can stop early on a read error after a good open, so the error is checked again
    // here.
    if (file.error() != QFileDevice::NoError)
        return fail(QCoreApplication::translate("quillet-tool", "harvest: %1: %2").arg(path, file.errorString()));

    // Without --item-base, the item address stored in the settings store is used.
    if (!itemBase) {
        const SettingsStore store(AppPaths::storeFile());
        itemBase = storedSiteAddresses(store).item();
    }
    // One line per item the agent would add: a picture link repeats its item.
    for (const FoundItem& item : firstOfEachItem(walkResultPage(decodeWindows1252(bytes), *itemBase, items))) {
        // Each line is the item number, a tab, then the title, in UTF-8.
        const QByteArray line = (item.number + QLatin1Char('\t') + item.title).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    }
    return 0;
}

} // namespace quillet::tool
