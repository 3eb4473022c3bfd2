// quillet-tool: diagnostics and backup over the program's own store and parsers.
#include "Commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <map>

namespace quillet::tool {

int fail(const QString& reason)
{
    std::fprintf(stderr, "quillet-tool: %s\n", qUtf8Printable(reason));
    return 1;
}

} // namespace quillet::tool

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    using namespace quillet::tool;
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        { QStringLiteral("store"), storeCommand },
        { QStringLiteral("parse-item"), parseItemCommand },
        { QStringLiteral("item-date"), itemDateCommand },
        { QStringLiteral("site-date"), siteDateCommand },
        { QStringLiteral("harvest"), harvestCommand },
    };
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || !commands.count(args.first()))
        return fail(QStringLiteral("usage: quillet-tool store|parse-item|item-date|site-date|harvest ..."));
    const QString name = args.takeFirst();
    return commands.at(name)(args);
}
