#include "support/StateReports.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QThread>

namespace quillet::test {

QJsonObject rowOf(const QJsonObject& report, const QString& item)
{
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray()) {
        if (row[QStringLiteral("Item #")].toString() == item)
            return row.toObject();
    }
    return {};
}

QJsonObject reportWhen(ProgramRun& program, int seconds, const std::function<bool(const QJsonObject&)>& done)
{
    QJsonObject last;
    QDeadlineTimer deadline(std::chrono::seconds { seconds });
    while (!deadline.hasExpired()) {
        const QJsonObject report = program.report(std::chrono::seconds(5));
        if (!report.isEmpty()) {
            last = report;
            if (done(last))
                return last;
        }
        QThread::msleep(200);
    }
    return last;
}

} // namespace quillet::test
