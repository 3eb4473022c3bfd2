/*
 * Turns the main window and the optional tray into the callbacks bidding uses; each captures the
 * window by reference, so the surface must not outlive it. Outcomes go to a tray balloon while the
 * icon shows, otherwise to one non-modal notice that gathers the outcomes arriving while it stays
 * open.
 */
#include "shell/BiddingSurfaceOf.h"

#include "bidding/ToldOutcomes.h"
#include "common/Clock.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

namespace quillet {

BiddingSurface biddingSurface(MainWindow& window, TrayIcon* tray)
{
    BiddingSurface surface;
    surface.bidStatus = [&window] { return window.bidStatus(); };
    surface.setBidStatus = [&window](const QString& text) { window.setBidStatus(text); };
    surface.stopAfterWin = [&window] { return window.stopAfterWin(); };
    surface.showBrowserDuringRuns = [&window] { return window.showBrowserDuringRuns(); };
    surface.releaseOnTop = [&window] { window.releaseOnTop(); };
    surface.setBusy = [&window](bool on) { window.setBusy(on, MainWindow::BusyWith::CheckingSnipes); };
    surface.selectedRow = [&window] { return window.selectedRow(); };
    // Held by shared pointers so every copy of the callback sees the same told history and the
    // same open notice.
    auto told = std::make_shared<ToldOutcomes>();
    auto notice = std::make_shared<QPointer<QMessageBox>>(); // the outcome notice open now
    surface.tellOutcome = [tray, &window, told, notice](const QString& text, bool warning) {
        if (tray && tray->icon() && tray->icon()->isVisible()) {
            // The balloon shows what add returns, not the raw text, and stays for kInViewMs.
            const ToldOutcomes::Message message = told->add(text, warning, Clock::system().monotonicMs());
            tray->showMessage(message.text, message.warning, int(ToldOutcomes::kInViewMs));
            return;
        }
        // No notification area: a notice in the window that does not wait for
        // an answer; outcomes that come while it is open are added to it.
        if (QMessageBox* open = notice->data(); open && open->isVisible()) {
            // A blank line separates outcomes; a warning among them turns the whole notice into a
            // warning, and a later information does not turn it back.
            open->setText(open->text() + QStringLiteral("\n\n") + text);
            if (warning)
                open->setIcon(QMessageBox::Warning);
            return;
        }
        auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
            QStringLiteral("Quillet Sniper"), text, QMessageBox::Ok, &window);
        box->setObjectName(QStringLiteral("bidOutcomeNotice"));
        // Titles and reasons come from the site: never markup.
        box->setTextFormat(Qt::PlainText);
        // The box deletes itself on close; the QPointer then reads null, so the next outcome opens
        // a new box.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
        *notice = box;
    };
    return surface;
}

} // namespace quillet
