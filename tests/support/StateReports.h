#pragma once
// Reading the running program's state reports in end-to-end tests.
#include "support/ProgramRun.h"

#include <QJsonObject>
#include <QString>
#include <functional>

namespace quillet::test {

// The report's row of the item, empty when the list has none.
QJsonObject rowOf(const QJsonObject& report, const QString& item);

// Asks for state reports until done() holds or the seconds are over; gives the
// last report the program sent (empty when it sent none). Between reports the
// test's own event loop runs, so servers inside the test keep answering.
// `unanswered`, when given, counts the requests that got no report within five seconds.
QJsonObject waitFor(
    ProgramRun& program, int seconds, const std::function<bool(const QJsonObject&)>& done, int* unanswered = nullptr);

} // namespace quillet::test
