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
#include <QThreadPool>
#include <cstdio>

namespace quillet {

namespace {

// What the report shows, taken on the window's thread. The rows and notes are
// shared copies (no row is copied until the list changes), so taking it costs
// next to nothing however long the list is; the rows are written out later.
struct Snapshot {
    QJsonObject fields;
    QList<WatchRow> rows;
    QHash<QString, QString> notes;
};

Snapshot takeSnapshot(const MainWindow& window, const WatchListModel& model, const SiteClock* clock,
    const TrayIcon* tray, const QJsonObject& extras)
{
    Snapshot s { extras, model.rows(), model.notes() };
    QJsonObject& report = s.fields;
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
    return s;
}

// The report's text; needs nothing of the window, so it may run on any thread.
QByteArray reportText(Snapshot s)
{
    QStringList headers;
    for (int c = 0; c < kColumnCount; ++c)
        headers << headerText(c);
    QJsonArray rows;
    for (const WatchRow& r : std::as_const(s.rows)) {
        QJsonObject row;
        for (int c = 0; c < kColumnCount; ++c)
            row[headers[c]] = r.text(static_cast<Column>(c));
        row[QStringLiteral("Note")] = s.notes.value(r.item());
        rows.append(row);
    }
    s.fields[QStringLiteral("rows")] = rows;
    return QJsonDocument(s.fields).toJson(QJsonDocument::Compact);
}

// One thread writes the reports, in the order they were asked for.
QThreadPool& reportWriter()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

} // namespace

QByteArray stateReport(const MainWindow& window, const WatchListModel& model, const SiteClock* clock,
    const TrayIcon* tray, const QJsonObject& extras)
{
    return reportText(takeSnapshot(window, model, clock, tray, extras));
}

void printStateReport(const MainWindow& window, const WatchListModel& model, const SiteClock* clock,
    const TrayIcon* tray, const QJsonObject& extras)
{
    reportWriter().start([s = takeSnapshot(window, model, clock, tray, extras)]() mutable {
        const QByteArray line = "quillet-state: " + reportText(std::move(s)) + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    });
}

} // namespace quillet
