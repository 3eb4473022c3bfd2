/*
 * Keeps a bounded, numbered record of requests: add() stamps and appends an entry, finish() later
 * fills in status and user by that number, and redactTarget masks password values in addresses.
 */
#include "RequestLog.h"

#include <QRegularExpression>

namespace quillet::sitesim {

qint64 RequestLog::add(RequestLogEntry entry)
{
    entry.seq = nextSeq_++;
    entries_.push_back(std::move(entry));
    // Dropping only from the front keeps the kept numbers consecutive, which finish() relies on.
    while (entries_.size() > kMaxEntries)
        entries_.pop_front();
    return entries_.back().seq;
}

void RequestLog::finish(qint64 seq, int status, const QString& user)
{
    if (entries_.empty() || seq < entries_.front().seq || seq > entries_.back().seq)
        return;
    // Numbers are consecutive, so the offset from the oldest is the index: oldest 5, seq 8 gives
    // index 3.
    RequestLogEntry& e = entries_[size_t(seq - entries_.front().seq)];
    e.status = status;
    e.user = user;
}

QString RequestLog::redactTarget(const QString& target)
{
    static const QRegularExpression pass(QStringLiteral("([?&]pass=)[^&]*"), QRegularExpression::CaseInsensitiveOption);
    QString out = target;
    // The captured prefix is kept, so "?a=1&pass=x&b=2" becomes "?a=1&pass=***&b=2".
    out.replace(pass, QStringLiteral("\\1***"));
    return out;
}

} // namespace quillet::sitesim
