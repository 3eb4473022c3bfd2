/*
 * Writes each bid record as one line of key=value pairs, appended to the journal and synced to
 * disk, and reads such lines back into records. It also finds, in the journal's tail, the runs
 * whose last line leaves the outcome open or waits for the auction's result. formatLine and
 * readLine mirror each other over the fields they share, quoting through value() and unescaping
 * through JournalHistory::readFields. summary turns one record into the sentence the user is told,
 * chosen by the record's kind, its result and how far the confirmation got.
 */
#include "bidding/BidJournal.h"

#include "bidding/AuctionEndResult.h"
#include "bidding/BidHistory.h"
#include "common/AppPaths.h"
#include "common/ShownWords.h"
#include "store/PrivateFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <unistd.h>

namespace quillet::BidJournal {

namespace {

// lastLine looks only this far back from the file's end.
constexpr qint64 kTailBytes = 64 * 1024;
// The runs still to settle are the last few: this much of the journal's end holds them.
constexpr qint64 kUnsettledTailBytes = 1024 * 1024;
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

QString timeText(const QDateTime& when)
{
    // An invalid time is written as "-", which reads back as an invalid QDateTime.
    return when.isValid() ? when.toString(kTimeFormat) : QStringLiteral("-");
}

// Bare when it is one plain word, else in double quotes with \ " and control
// characters escaped, so every record stays on one line.
QString value(const QString& text)
{
    // An empty text is not plain, so it is written as "" and the key still shows a value of its
    // own.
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

QString submittedText(const BidRecord& record)
{
    // The result is yes when submitted, unanswered when the confirmation left but was not marked
    // submitted, and no otherwise; readLine maps these back.
    if (record.kind == RecordKind::Sending)
        return QStringLiteral("sending");
    if (record.confirmationSubmitted)
        return QStringLiteral("yes");
    return record.confirmationLeft ? QStringLiteral("unanswered") : QStringLiteral("no");
}

QList<QByteArray> tailLines(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    // Example: a 100 KiB file read with a 64 KiB tail starts 36 KiB in, and the first piece is
    // dropped because the seek may land inside a line. A file no larger than the tail is read
    // whole and keeps its first line.
    if (size > bytes)
        file.seek(size - bytes);
    QList<QByteArray> lines = file.readAll().split('\n');
    // A cut first line is not a line.
    if (size > bytes && !lines.isEmpty())
        lines.removeFirst();
    return lines;
}

} // namespace

QString defaultPath()
{
    return AppPaths::dataDir() + QStringLiteral("/bids.log");
}

QString formatLine(const BidRecord& record)
{
    QStringList fields;
    // Fields come in a fixed order, and every record has the first ten; times use kTimeFormat and
    // text goes through value().
    fields << QStringLiteral("local=") + timeText(record.localTime)
           << QStringLiteral("site=") + timeText(record.siteTime) << QStringLiteral("item=") + value(record.item)
           << QStringLiteral("amount=") + value(record.amount)
           << QStringLiteral("mode=") + (record.sniping ? QStringLiteral("snipe") : QStringLiteral("now"))
           << QStringLiteral("lateness=") + QString::number(static_cast<double>(record.lateSeconds))
           << QStringLiteral("form=") + (record.confirmationFound ? QStringLiteral("found") : QStringLiteral("missing"))
           << QStringLiteral("submitted=") + submittedText(record)
           << QStringLiteral("answer=") + value(record.answerTitle)
           << QStringLiteral("outcome=") + resultCode(record.result);
    // The optional fields are written only when non-empty, so readLine sees an empty value for an
    // absent key.
    if (!record.failure.isEmpty())
        fields << QStringLiteral("reason=") + value(record.failure);
    if (!record.note.isEmpty())
        fields << QStringLiteral("note=") + value(record.note);
    if (!record.run.isEmpty())
        fields << QStringLiteral("run=") + value(record.run);
    // Only the Interrupted, AfterEnd and Result kinds write a followup key; readLine turns
    // restart, end and result back into them.
    if (record.kind == RecordKind::Interrupted)
        fields << QStringLiteral("followup=restart");
    else if (record.kind == RecordKind::AfterEnd)
        fields << QStringLiteral("followup=end");
    else if (record.kind == RecordKind::Result)
        fields << QStringLiteral("followup=result");
    // These auction-end keys match the ones auctionEndFromFields reads back; bid_time and
    // placed_before_end_ms are left out when unknown.
    if (const std::optional<AuctionEnd>& end = record.end) {
        fields << QStringLiteral("result=") + auctionResultCode(end->result)
               << QStringLiteral("final=") + value(end->finalPrice) << QStringLiteral("winner=") + value(end->winner)
               << QStringLiteral("in_history=") + (end->bidInHistory ? QStringLiteral("yes") : QStringLiteral("no"));
        if (!end->bidAmount.isEmpty())
            fields << QStringLiteral("bid_amount=") + value(end->bidAmount);
        if (end->bidTime.isValid())
            fields << QStringLiteral("bid_time=") + timeText(end->bidTime);
        if (end->placedBeforeEndMs)
            fields << QStringLiteral("placed_before_end_ms=") + QString::number(*end->placedBeforeEndMs);
    }
    return fields.join(QLatin1Char(' '));
}

bool append(const QString& path, const BidRecord& record)
{
    // The folder and the file are both prepared through PrivateFiles before the append; a failure
    // there writes nothing.
    if (!PrivateFiles::ensureDir(QFileInfo(path).absolutePath()) || !PrivateFiles::ensureFile(path))
        return false;
    QFile file(path);
    // The result is true only when the whole line was written, flushed from Qt's buffer and synced
    // by fsync; a short write or any failure gives false.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // One write per line: appends from two programs never interleave within a line.
    const QByteArray line = formatLine(record).toUtf8() + '\n';
    // On the disk before anything that follows (a confirmation) can happen.
    return file.write(line) == line.size() && file.flush() && ::fsync(file.handle()) == 0;
}

std::optional<BidRecord> readLine(const QString& line)
{
    const std::optional<QHash<QString, QString>> fields = JournalHistory::readFields(line);
    if (!fields || fields->value(QStringLiteral("item")).isEmpty())
        return std::nullopt;
    const auto field = [&fields](const char* key) { return fields->value(QString::fromLatin1(key)); };
    BidRecord r;
    r.localTime = QDateTime::fromString(field("local"), kTimeFormat);
    r.siteTime = QDateTime::fromString(field("site"), kTimeFormat);
    r.item = field("item");
    r.amount = field("amount");
    r.sniping = field("mode") == QLatin1String("snipe");
    // A missing or unreadable lateness reads as 0.
    r.lateSeconds = field("lateness").toFloat();
    r.confirmationFound = field("form") == QLatin1String("found");
    const QString submitted = field("submitted");
    r.confirmationSubmitted = submitted == QLatin1String("yes");
    // Submitted implies the confirmation left; "sending" and "no" leave both flags false.
    r.confirmationLeft = r.confirmationSubmitted || submitted == QLatin1String("unanswered");
    r.answerTitle = field("answer");
    r.failure = field("reason");
    r.note = field("note");
    r.run = field("run");
    // An unknown outcome code reads as Failed.
    r.result = resultFromCode(field("outcome")).value_or(BidResult::Failed);
    // A Sending result takes priority over any followup. Otherwise restart, end and result pick
    // Interrupted, AfterEnd and Result, and any other line keeps the record's default kind.
    if (r.result == BidResult::Sending)
        r.kind = RecordKind::Sending;
    else if (field("followup") == QLatin1String("restart"))
        r.kind = RecordKind::Interrupted;
    else if (field("followup") == QLatin1String("end"))
        r.kind = RecordKind::AfterEnd;
    else if (field("followup") == QLatin1String("result"))
        r.kind = RecordKind::Result;
    r.end = auctionEndFromFields(*fields);
    return r;
}

bool unsettled(const BidRecord& last)
{
    // Only run lines can be followed up, so a line with no run is never unsettled.
    if (last.run.isEmpty())
        return false;
    // A run whose last line is still its sending line never recorded what followed, so it is
    // unsettled.
    if (last.kind == RecordKind::Sending)
        return true;
    // Left without an answer seen, and nothing the site showed said more since.
    const bool siteTold = last.result == BidResult::HighBidder || last.result == BidResult::Outbid
        || last.result == BidResult::Won || last.result == BidResult::Lost;
    return last.confirmationLeft && !last.confirmationSubmitted && !siteTold;
}

// The last line of each run in the journal's tail, runs in the order they began.
static QList<BidRecord> lastLineOfEachRun(const QString& path)
{
    QHash<QString, BidRecord> last;
    QStringList order;
    // Lines run oldest to newest, so the hash ends up holding each run's latest line while order
    // keeps each run's first appearance. Runs that began before the tail are seen only through
    // their lines inside it.
    for (const QByteArray& text : tailLines(path, kUnsettledTailBytes)) {
        std::optional<BidRecord> record = readLine(QString::fromUtf8(text));
        if (!record || record->run.isEmpty())
            continue;
        if (!last.contains(record->run))
            order << record->run;
        last.insert(record->run, *record);
    }
    QList<BidRecord> lines;
    lines.reserve(order.size());
    for (const QString& run : order)
        lines << last.value(run);
    return lines;
}

QList<BidRecord> unsettledRuns(const QString& path)
{
    QList<BidRecord> unsettledLines;
    for (const BidRecord& r : lastLineOfEachRun(path)) {
        if (unsettled(r))
            unsettledLines << r;
    }
    return unsettledLines;
}

QList<BidRecord> awaitingResults(const QString& path, const QDateTime& since, int most)
{
    QList<BidRecord> awaiting;
    for (const BidRecord& r : lastLineOfEachRun(path)) {
        // A result is awaited for a Run line whose confirmation was submitted and whose site
        // answer was high bidder or outbid, written at or after since.
        const bool taken = r.kind == RecordKind::Run && r.confirmationSubmitted
            && (r.result == BidResult::HighBidder || r.result == BidResult::Outbid);
        if (taken && r.localTime.isValid() && r.localTime >= since)
            awaiting << r;
    }
    // Only the last `most` runs are kept, the ones that began latest; a most of 0 keeps none.
    if (awaiting.size() > most)
        awaiting = awaiting.mid(awaiting.size() - most);
    return awaiting;
}

QString lastLine(const QString& path)
{
    const QList<QByteArray> lines = tailLines(path, kTailBytes);
    // Walks up from the end past blank lines, such as the empty piece after the final newline; the
    // result is empty when the tail holds no text.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->trimmed().isEmpty())
            return QString::fromUtf8(*it);
    }
    return {};
}

namespace {

QString told(const char* text)
{
    return QCoreApplication::translate("BidJournal", text);
}

// A reason as the user reads it, ending in a full stop.
QString sentence(const QString& reason)
{
    // The reason passes through shownWords and gets a full stop only when it lacks one.
    QString shown = shownWords(reason);
    if (!shown.endsWith(QLatin1Char('.')))
        shown += QLatin1Char('.');
    return shown;
}

} // namespace

QString summary(const BidRecord& record)
{
    // The record's words are English data; the comparisons below are made on
    // them, and only the sentence told is in the user's language.
    const QString what = (record.sniping ? told(QT_TRANSLATE_NOOP("BidJournal", "Snipe of %1 on item %2"))
                                         : told(QT_TRANSLATE_NOOP("BidJournal", "Bid of %1 on item %2")))
                             .arg(record.amount, record.item);
    // The time is HH:mm:ss of the site's time; an invalid site time gives an empty text in the
    // sentences below.
    const QString sentAt = record.siteTime.toString(QStringLiteral("HH:mm:ss"));
    // An interrupted run's sentence depends only on what the site showed afterwards; any result
    // other than the four below means the site does not show the bid yet.
    if (record.kind == RecordKind::Interrupted) {
        switch (record.result) {
        case BidResult::HighBidder:
            return told(QT_TRANSLATE_NOOP("BidJournal",
                            "%1: The bid sent before Quillet Sniper stopped stands: you are the high bidder."))
                .arg(what);
        case BidResult::Won:
            return told(QT_TRANSLATE_NOOP("BidJournal",
                            "%1: The bid sent before Quillet Sniper stopped stands: you won the auction."))
                .arg(what);
        case BidResult::Outbid:
            return told(QT_TRANSLATE_NOOP("BidJournal",
                            "%1: The bid sent before Quillet Sniper stopped reached the site, but you were outbid."))
                .arg(what);
        case BidResult::Lost:
            return told(QT_TRANSLATE_NOOP(
                            "BidJournal", "%1: The bid sent before Quillet Sniper stopped did not win the auction."))
                .arg(what);
        default:
            return told(QT_TRANSLATE_NOOP("BidJournal",
                            "%1: The bid may have been sent before Quillet Sniper stopped; the site does not show it "
                            "yet. It is not sent again; the result is told after the auction's end."))
                .arg(what);
        }
    }
    // A Result line without an end falls through to the general sentences below.
    if (record.kind == RecordKind::Result && record.end)
        return told(QT_TRANSLATE_NOOP("BidJournal", "%1: %2.")).arg(what, auctionEndWords(*record.end, record.amount));
    if (record.kind == RecordKind::AfterEnd) {
        // The auction-end words, when known, follow the sentence after a space and end with a full
        // stop.
        const QString endWords = record.end
            ? QStringLiteral(" ") + auctionEndWords(*record.end, record.amount) + QLatin1Char('.')
            : QString();
        return (record.result == BidResult::Won
                ? told(QT_TRANSLATE_NOOP("BidJournal",
                    "%1: The auction has ended: you won it. The bid was sent at %2 (site time); its answer was "
                    "not seen.%3"))
                : told(QT_TRANSLATE_NOOP("BidJournal",
                    "%1: The auction has ended: you did not win it. The bid was sent at %2 (site time); its "
                    "answer was not seen.%3")))
            .arg(what, sentAt, endWords);
    }
    const QString englishWords = resultWords(record.result);
    // The program itself refused to sign in (the sign-in page was not secure):
    // its reason is the news, not a refusal by the site.
    const bool ownRefusal = record.result == BidResult::SignInRefused && !record.confirmationSubmitted
        && !record.failure.isEmpty() && !englishWords.contains(record.failure, Qt::CaseInsensitive);
    if (ownRefusal)
        return told(QT_TRANSLATE_NOOP("BidJournal", "%1: %2 No bid reached the site."))
            .arg(what, sentence(record.failure));
    const QString words = shownWords(englishWords);
    // Left but unanswered: the site's verdict is told later, with the auction's end.
    if (!record.confirmationSubmitted && record.confirmationLeft)
        return told(QT_TRANSLATE_NOOP(
                        "BidJournal", "%1: %2. Sent at %3 (site time); the result is told after the auction's end."))
            .arg(what, words, sentAt);
    // A submitted confirmation reports the answer page's title, or a placeholder when that page
    // had none.
    if (record.confirmationSubmitted)
        return told(QT_TRANSLATE_NOOP("BidJournal", "%1: %2. Sent at %3 (site time); the site answered: %4"))
            .arg(what, words, sentAt,
                record.answerTitle.isEmpty() ? told(QT_TRANSLATE_NOOP("BidJournal", "(no page title)"))
                                             : record.answerTitle);
    // The reason, unless the words above say it already.
    if (record.failure.isEmpty() || englishWords.contains(record.failure, Qt::CaseInsensitive))
        return told(QT_TRANSLATE_NOOP("BidJournal", "%1: %2. No bid reached the site.")).arg(what, words);
    // Here the failure adds something the result words lack, so it follows as a sentence of its
    // own.
    return told(QT_TRANSLATE_NOOP("BidJournal", "%1: %2. No bid reached the site: %3"))
        .arg(what, words, sentence(record.failure));
}

} // namespace quillet::BidJournal
