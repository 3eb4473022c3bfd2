#pragma once
// Reading the running program's state reports in end-to-end tests.
#include "support/ProgramRun.h"

#include <QJsonObject>
#include <QString>
#include <functional>

namespace quillet::test {

// The report's row of the item, empty when the list has none.
QJsonObject rowOf(const QJsonObject& report, const QString& item);

// Asks for state reports until done() holds or the seconds are over; the last report.
QJsonObject reportWhen(ProgramRun& program, int seconds, const std::function<bool(const QJsonObject&)>& done);

} // namespace quillet::test
