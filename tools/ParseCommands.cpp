// parse-item, item-date, site-date: the page parser and date readers on their own.
#include "Commands.h"

#include "common/Windows1252.h"
#include "site/DateReaders.h"
#include "site/ItemPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace quillet::tool {
namespace {

QString dateTimeText(const QDateTime& when)
{
    // A fixed pattern independent of the locale, to the second, e.g. 2024-03-05 14:07:09.
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void printLine(const QByteArray& utf8)
{
    // Writes the bytes as given with no conversion, then a newline.
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stdout);
    std::fputc('\n', stdout);
}

// Shared by item-date and site-date: exactly one argument, so text with spaces must be quoted into
// one. The reader returns no value for text it cannot read, which gives exit status 1 and nothing
// on stdout.
int dateCommand(const char* name, const QStringList& args, std::optional<QDateTime> (*reader)(const QString&))
{
    if (args.size() != 1)
        return fail(
            QCoreApplication::translate("quillet-tool", "usage: quillet-tool %1 TEXT").arg(QLatin1String(name)));
    const auto when = reader(args.first());
    if (!when)
        return fail(QCoreApplication::translate("quillet-tool", "%1: cannot read \"%2\" as a date and time")
                        .arg(QLatin1String(name), args.first()));
    printLine(dateTimeText(*when).toUtf8());
    return 0;
}

} // namespace

int parseItemCommand(const QStringList& args)
{
    if (args.size() != 1)
        return fail(QCoreApplication::translate("quillet-tool", "usage: quillet-tool parse-item FILE"));
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly))
        return fail(
            QCoreApplication::translate("quillet-tool", "parse-item: %1: %2").arg(args.first(), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(
            QCoreApplication::translate("quillet-tool", "parse-item: %1: %2").arg(args.first(), file.errorString()));

    // The saved page bytes are decoded as Windows-1252 before parsing, whatever the file holds.
    const ItemPageFields fields = parseItemPage(decodeWindows1252(bytes));
    // The end time is derived from the page's end date text with the same reader item-date uses.
    const auto endTime = readItemEndDate(fields.endDate);
    QJsonObject out {
        { QStringLiteral("title"), fields.title },
        { QStringLiteral("bids"), fields.bids },
        { QStringLiteral("price"), fields.price },
        { QStringLiteral("timeleft"), fields.timeLeft },
        { QStringLiteral("enddate"), fields.endDate },
        { QStringLiteral("highbidder"), fields.highBidder },
        { QStringLiteral("endtime"), endTime ? QJsonValue(dateTimeText(*endTime)) : QJsonValue(QJsonValue::Null) },
    };
    // Compact JSON keeps the whole object on one output line.
    printLine(QJsonDocument(out).toJson(QJsonDocument::Compact));
    return 0;
}

int itemDateCommand(const QStringList& args)
{
    return dateCommand("item-date", args, readItemEndDate);
}

int siteDateCommand(const QStringList& args)
{
    return dateCommand("site-date", args, readSiteDate);
}

} // namespace quillet::tool
