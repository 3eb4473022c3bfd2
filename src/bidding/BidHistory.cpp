#include "bidding/BidHistory.h"

#include "bidding/BidResult.h"

#include <QFile>
#include <QSet>

namespace quillet {

QString BidHistoryEntry::modeWords() const
{
    if (mode == QLatin1String("snipe"))
        return QStringLiteral("Snipe");
    if (mode == QLatin1String("now"))
        return QStringLiteral("Bid now");
    return mode;
}

QString BidHistoryEntry::outcomeWords() const
{
    const std::optional<BidResult> result = resultFromCode(outcome);
    return result ? resultWords(*result) : outcome;
}

namespace JournalHistory {

namespace {

// Reads a quoted value starting after its opening quote at `at`; moves `at`
// past the closing quote. None when the quote is never closed.
std::optional<QString> quotedValue(const QString& line, qsizetype& at)
{
    QString value;
    while (at < line.size()) {
        const QChar c = line.at(at++);
        if (c == QLatin1Char('"'))
            return value;
        if (c != QLatin1Char('\\')) {
            value += c;
            continue;
        }
        if (at >= line.size())
            return std::nullopt;
        const QChar escaped = line.at(at++);
        if (escaped == QLatin1Char('n'))
            value += QLatin1Char('\n');
        else if (escaped == QLatin1Char('r'))
            value += QLatin1Char('\r');
        else if (escaped == QLatin1Char('t'))
            value += QLatin1Char('\t');
        else if (escaped == QLatin1Char('u')) {
            bool ok = false;
            const ushort code = line.mid(at, 4).toUShort(&ok, 16);
            if (!ok || at + 4 > line.size())
                return std::nullopt;
            value += QChar(code);
            at += 4;
        } else
            value += escaped;
    }
    return std::nullopt;
}

} // namespace

std::optional<QHash<QString, QString>> readFields(const QString& line)
{
    QHash<QString, QString> fields;
    qsizetype at = 0;
    while (true) {
        while (at < line.size() && line.at(at).isSpace())
            ++at;
        if (at >= line.size())
            break;
        const qsizetype equals = line.indexOf(QLatin1Char('='), at);
        const qsizetype space = line.indexOf(QLatin1Char(' '), at);
        if (equals <= at || (space >= 0 && space < equals))
            return std::nullopt;
        const QString key = line.mid(at, equals - at);
        at = equals + 1;
        QString value;
        if (at < line.size() && line.at(at) == QLatin1Char('"')) {
            ++at;
            const std::optional<QString> quoted = quotedValue(line, at);
            if (!quoted || (at < line.size() && !line.at(at).isSpace()))
                return std::nullopt;
            value = *quoted;
        } else {
            qsizetype end = at;
            while (end < line.size() && !line.at(end).isSpace())
                ++end;
            value = line.mid(at, end - at);
            at = end;
        }
        if (fields.contains(key))
            return std::nullopt;
        fields.insert(key, value);
    }
    return fields;
}

std::optional<BidHistoryEntry> readEntry(const QString& line)
{
    const std::optional<QHash<QString, QString>> fields = readFields(line);
    if (!fields || fields->value(QStringLiteral("item")).isEmpty())
        return std::nullopt;
    BidHistoryEntry entry;
    entry.localTime
        = QDateTime::fromString(fields->value(QStringLiteral("local")), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    entry.item = fields->value(QStringLiteral("item"));
    entry.amount = fields->value(QStringLiteral("amount"));
    entry.mode = fields->value(QStringLiteral("mode"));
    entry.outcome = fields->value(QStringLiteral("outcome"));
    entry.answer = fields->value(QStringLiteral("answer"));
    entry.reason = fields->value(QStringLiteral("reason"));
    entry.run = fields->value(QStringLiteral("run"));
    return entry;
}

QList<BidHistoryEntry> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<BidHistoryEntry> entries;
    QSet<QString> runsTold;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        std::optional<BidHistoryEntry> entry = readEntry(QString::fromUtf8(*line));
        if (!entry)
            continue;
        if (entry->outcome == QLatin1String("sending") && runsTold.contains(entry->run))
            continue;
        if (!entry->run.isEmpty())
            runsTold.insert(entry->run);
        entries.append(std::move(*entry));
    }
    return entries;
}

} // namespace JournalHistory

} // namespace quillet
