#include "RequestLog.h"

#include <QRegularExpression>

namespace quillet::sitesim {

qint64 RequestLog::add(RequestLogEntry entry)
{
    entry.seq = qint64(entries_.size()) + 1;
    entries_.push_back(std::move(entry));
    return entries_.back().seq;
}

void RequestLog::finish(qint64 seq, int status, const QString& user)
{
    if (seq < 1 || seq > qint64(entries_.size()))
        return;
    RequestLogEntry& e = entries_[size_t(seq - 1)];
    e.status = status;
    e.user = user;
}

QString RequestLog::redactTarget(const QString& target)
{
    static const QRegularExpression pass(QStringLiteral("([?&]pass=)[^&]*"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = target;
    out.replace(pass, QStringLiteral("\\1***"));
    return out;
}

} // namespace quillet::sitesim
