#include "bidding/BidJournal.h"

#include "common/AppPaths.h"
#include "store/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>

namespace quillet::BidJournal {

namespace {

constexpr qint64 kTailBytes = 64 * 1024;

QString timeText(const QDateTime& when)
{
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : QStringLiteral("-");
}

// Bare when it is one plain word, else in double quotes with \ " and control
// characters escaped, so every record stays on one line.
QString value(const QString& text)
{
    bool plain = !text.isEmpty();
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('=') || c == QLatin1Char('\\')
            || c.category() == QChar::Other_Control) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            quoted += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            quoted += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            quoted += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace

QString defaultPath()
{
    return AppPaths::dataDir() + QStringLiteral("/bids.log");
}

QString formatLine(const BidRecord& record)
{
    QStringList fields;
    fields << QStringLiteral("local=") + timeText(record.localTime)
           << QStringLiteral("site=") + timeText(record.siteTime) << QStringLiteral("item=") + value(record.item)
           << QStringLiteral("amount=") + value(record.amount)
           << QStringLiteral("mode=") + (record.sniping ? QStringLiteral("snipe") : QStringLiteral("now"))
           << QStringLiteral("lateness=") + QString::number(static_cast<double>(record.lateSeconds))
           << QStringLiteral("form=") + (record.confirmationFound ? QStringLiteral("found") : QStringLiteral("missing"))
           << QStringLiteral("submitted=")
            + (record.confirmationSubmitted ? QStringLiteral("yes") : QStringLiteral("no"))
           << QStringLiteral("answer=") + value(record.answerTitle)
           << QStringLiteral("outcome=") + resultCode(record.result);
    if (!record.failure.isEmpty())
        fields << QStringLiteral("reason=") + value(record.failure);
    if (!record.note.isEmpty())
        fields << QStringLiteral("note=") + value(record.note);
    return fields.join(QLatin1Char(' '));
}

bool append(const QString& path, const BidRecord& record)
{
    if (!PrivateFiles::ensureDir(QFileInfo(path).absolutePath()) || !PrivateFiles::ensureFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // One write per line: appends from two programs never interleave within a line.
    const QByteArray line = formatLine(record).toUtf8() + '\n';
    return file.write(line) == line.size() && file.flush();
}

QString lastLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size > kTailBytes)
        file.seek(size - kTailBytes);
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->trimmed().isEmpty())
            return QString::fromUtf8(*it);
    }
    return {};
}

QString summary(const BidRecord& record)
{
    const QString what
        = QStringLiteral("%1 of %2 on item %3")
              .arg(record.sniping ? QStringLiteral("Snipe") : QStringLiteral("Bid"), record.amount, record.item);
    QString text = QStringLiteral("%1: %2.").arg(what, resultWords(record.result));
    if (record.confirmationSubmitted)
        text += QStringLiteral(" Sent at %1 (site time); the site answered: %2")
                    .arg(record.siteTime.toString(QStringLiteral("HH:mm:ss")),
                        record.answerTitle.isEmpty() ? QStringLiteral("(no page title)") : record.answerTitle);
    else {
        // The reason, unless the words above say it already.
        const bool told
            = record.failure.isEmpty() || resultWords(record.result).contains(record.failure, Qt::CaseInsensitive);
        text += QStringLiteral(" No bid reached the site") + (told ? QString() : QStringLiteral(": ") + record.failure);
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
    }
    return text;
}

} // namespace quillet::BidJournal
