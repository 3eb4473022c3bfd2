#include "shell/StateReport.h"

#include "clock/SiteClock.h"
#include "shell/FrmWatch.h"
#include "watchlist/WatchListModel.h"

#include <QComboBox>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace quillet {

QByteArray stateReport(const FrmWatch& window, const WatchListModel& model, const SiteClock* clock)
{
    QJsonObject report;
    report[QStringLiteral("visible")] = window.isVisible();
    report[QStringLiteral("busy")] = window.busy();
    report[QStringLiteral("tray")] = window.trayAvailable();
    report[QStringLiteral("clock")] = window.Label3()->text();
    report[QStringLiteral("status1")] = window.lblstatus1()->text();
    report[QStringLiteral("status2")] = window.lblstatus2()->text();
    report[QStringLiteral("status3")] = window.lblstatus3()->text();
    report[QStringLiteral("interval")] = window.Combo1()->currentText();
    report[QStringLiteral("autoUpdate")] = window.Check1()->isChecked();
    report[QStringLiteral("timeoffset")] = clock ? clock->timeoffset() : 0;
    QJsonArray rows;
    for (int i = 1; i <= model.rowCount(); ++i) {
        QJsonObject row;
        for (int c = 0; c < kColumnCount; ++c)
            row[headerText(c)] = model.cell(i, static_cast<Column>(c));
        rows.append(row);
    }
    report[QStringLiteral("rows")] = rows;
    return QJsonDocument(report).toJson(QJsonDocument::Compact);
}

} // namespace quillet
