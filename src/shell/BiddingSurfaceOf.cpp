#include "shell/BiddingSurfaceOf.h"

#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QSystemTrayIcon>

namespace quillet {

BiddingSurface biddingSurface(MainWindow& window, TrayIcon* tray)
{
    BiddingSurface surface;
    QLabel* status = window.bidStatusLabel();
    surface.bidStatus = [status] { return status->text(); };
    surface.setBidStatus = [status](const QString& text) { status->setText(text); };
    surface.stopAfterWin = [&window] { return window.stopAfterWinBox()->isChecked(); };
    surface.showBrowserDuringRuns = [&window] { return window.showBrowserBox()->isChecked(); };
    surface.releaseOnTop = [&window] { window.releaseOnTop(); };
    surface.setBusy = [&window](bool on) { window.setBusy(on); };
    surface.selectedRow = [&window] { return window.listView()->selectedRow(); };
    surface.selectRow = [&window](int row) { window.listView()->selectRow(row); };
    surface.tellOutcome = [tray](const QString& text, bool warning) {
        if (!tray || !tray->icon() || !tray->icon()->isVisible())
            return;
        tray->icon()->showMessage(QStringLiteral("Quillet Sniper"), text,
            warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
    };
    return surface;
}

} // namespace quillet
