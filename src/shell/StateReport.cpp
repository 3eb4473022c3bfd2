#include "shell/StateReport.h"

#include "clock/SiteClock.h"
#include "shell/MainWindow.h"
#include "shell/WindowReport.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <cstdio>

namespace quillet {

QByteArray stateReport(const MainWindow& window, const WatchListModel& model, const SiteClock* clock,
    const TrayIcon* tray, const QJsonObject& extras)
{
    QJsonObject report = extras;
    report[QStringLiteral("visible")] = window.isVisible();
    report[QStringLiteral("busy")] = window.busy();
    report[QStringLiteral("tray")] = window.trayAvailable();
    report[QStringLiteral("clock")] = window.siteClockText();
    report[QStringLiteral("status1")] = window.updateStatus();
    report[QStringLiteral("status2")] = window.clockStatus();
    report[QStringLiteral("status3")] = window.bidStatus();
    report[QStringLiteral("interval")] = window.interval();
    report[QStringLiteral("autoUpdate")] = window.autoUpdate();
    report[QStringLiteral("timeoffset")] = clock ? clock->offsetSeconds() : 0;
    report[QStringLiteral("timeoffsetms")] = clock ? clock->offsetMs() : 0;
    QJsonArray rows;
    for (int i = 1; i <= model.rowCount(); ++i) {
        QJsonObject row;
        for (int c = 0; c < kColumnCount; ++c)
            row[headerText(c)] = model.cell(i, static_cast<Column>(c));
        row[QStringLiteral("Note")] = model.note(model.cell(i, Column::Item));
        rows.append(row);
    }
    report[QStringLiteral("rows")] = rows;
    report[QStringLiteral("newVersion")] = window.newVersionShown();
    report[QStringLiteral("windows")] = visibleWindowsReport();
    report[QStringLiteral("trayIcon")] = trayReport(tray);
    // Message boxes on screen, as "caption|text".
    QJsonArray messages;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (const auto* box = qobject_cast<const QMessageBox*>(top); box && box->isVisible())
            messages.append(box->windowTitle() + QLatin1Char('|') + box->text());
    }
    report[QStringLiteral("messages")] = messages;
    return QJsonDocument(report).toJson(QJsonDocument::Compact);
}

void printStateReport(const MainWindow& window, const WatchListModel& model, const SiteClock* clock,
    const TrayIcon* tray, const QJsonObject& extras)
{
    const QByteArray line = "quillet-state: " + stateReport(window, model, clock, tray, extras) + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace quillet
