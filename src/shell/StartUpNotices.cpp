/*
 * Shows store problems at start in boxes that do not wait for an answer, and asks before an exit
 * that would leave due bids unplaced.
 */
#include "shell/StartUpNotices.h"

#include "retrieval/StoredSiteAddresses.h"
#include "store/StoreNotices.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>

namespace quillet {
namespace {

const QString kTitle = QStringLiteral("Quillet Sniper");

} // namespace

void tellStoreProblems(const SettingsStore& store, QWidget* owner)
{
    QStringList notices = storeNotices(store);
    const QString sites = storedSiteAddresses(store).refusedNotice();
    // Only the refused site addresses also go to stderr; the store notices are shown in boxes
    // alone.
    if (!sites.isEmpty()) {
        notices << sites;
        std::fprintf(stderr, "%s\n", qPrintable(sites));
    }
    for (const QString& notice : notices) {
        auto* box = new QMessageBox(QMessageBox::Warning, kTitle, notice, QMessageBox::Ok, owner);
        // Each box deletes itself when closed, since nothing keeps its pointer; several may be on
        // screen at once.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
}

bool exitConfirmed(QWidget* owner, int bidsUnderWayOrDue)
{
    if (bidsUnderWayOrDue == 0)
        return true;
    QMessageBox box(QMessageBox::Question, kTitle,
        QCoreApplication::translate("StartUpNotices",
            "A bid is under way or a snipe is due within a minute. If Quillet Sniper ends now, it will not "
            "bid. Exit anyway?"),
        QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName(QStringLiteral("exitDuringBids"));
    // No is the default, so Enter keeps the program running and its bids placed.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace quillet
