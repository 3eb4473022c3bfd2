#pragma once
// A snapshot of what the main window shows, as one JSON object: the status
// labels, the clock line, the site offset, every row's cells, the new version
// link, the visible windows and the notification icon. Written to
// stderr on SIGUSR1, for diagnostics and the end-to-end tests. It holds no
// secret: the password is never part of it.
#include <QByteArray>
#include <QJsonObject>

namespace quillet {

class MainWindow;
class SiteClock;
class TrayIcon;
class WatchListModel;

// tray: the notification icon, when there is one; extras: further fields
// from the features (the bid run's state, ...).
QByteArray stateReport(const MainWindow& window, const WatchListModel& model, const SiteClock* clock,
    const TrayIcon* tray = nullptr, const QJsonObject& extras = {});

// The report as one "quillet-state: " line on stderr. Only a snapshot is
// taken here; the line is built and written on a thread of its own, so the
// window (and the reading of rows) goes on however long the list is.
void printStateReport(const MainWindow& window, const WatchListModel& model, const SiteClock* clock,
    const TrayIcon* tray, const QJsonObject& extras);

} // namespace quillet
