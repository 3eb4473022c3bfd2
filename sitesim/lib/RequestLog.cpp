#include "RequestLog.h"

#include <QRegularExpression>

namespace quillet::sitesim {

void RequestLog::add(RequestLogEntry entry)
{
    entry.seq = qint64(entries_.size()) + 1;
    entries_.push_back(std::move(entry));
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
