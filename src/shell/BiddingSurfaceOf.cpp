#include "shell/BiddingSurfaceOf.h"

#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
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
    surface.tellOutcome = [tray, &window](const QString& text, bool warning) {
        if (tray && tray->icon() && tray->icon()->isVisible()) {
            tray->icon()->showMessage(QStringLiteral("Quillet Sniper"), text,
                warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
            return;
        }
        // No notification area: a notice in the window that does not wait for an answer.
        auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
            QStringLiteral("Quillet Sniper"), text, QMessageBox::Ok, &window);
        box->setObjectName(QStringLiteral("bidOutcomeNotice"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };
    return surface;
}

} // namespace quillet
