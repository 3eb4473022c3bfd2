/*
 * Reads the program's state reports: finds a row by its "Item #" value, and polls
 * ProgramRun::report until a condition holds or the deadline passes.
 */
#include "support/StateReports.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QTest>

namespace quillet::test {

QJsonObject rowOf(const QJsonObject& report, const QString& item)
{
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray()) {
        if (row[QStringLiteral("Item #")].toString() == item)
            return row.toObject();
    }
    return {};
}

QJsonObject waitFor(
    ProgramRun& program, int seconds, const std::function<bool(const QJsonObject&)>& done, int* unanswered)
{
    QJsonObject last;
    QDeadlineTimer deadline(std::chrono::seconds { seconds });
    while (!deadline.hasExpired()) {
        const QJsonObject report = program.report(std::chrono::seconds(5));
        // An empty report means no answer in time; it is counted and never handed to done().
        if (report.isEmpty()) {
            if (unanswered)
                ++*unanswered;
        } else {
            last = report;
            if (done(last))
                return last;
        }
        // qWait keeps the test's event loop running between requests. A request started just
        // before the deadline can run up to five seconds past it.
        QTest::qWait(200);
    }
    return last;
}

} // namespace quillet::test
