/*
 * Removes a watch-list row. When removalQuestion has a question for the row, a yes/no box asks it
 * first.
 */
#include "shell/RemovalQuestion.h"

#include "watchlist/RemoveItem.h"
#include "watchlist/WatchListModel.h"

#include <QMessageBox>

namespace quillet {

void removeRowAsking(QWidget* owner, WatchListModel& model, ListSaver& saver, int row1)
{
    const QString question = removalQuestion(model, row1);
    // An empty question means the row needs no confirmation, so it is removed at once.
    if (question.isEmpty()) {
        removeSelected(model, saver, row1);
        return;
    }
    // The item text is kept rather than the row number. Rows may move while the box is open, so
    // the row is looked up again when the answer is Yes.
    const QString item = model.cell(row1, Column::Item);
    auto* box = new QMessageBox(
        QMessageBox::Question, QStringLiteral("Quillet Sniper"), question, QMessageBox::Yes | QMessageBox::No, owner);
    box->setObjectName(QStringLiteral("removeArmedItem"));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QMessageBox::finished, box, [&model, &saver, item](int answer) {
        if (answer != QMessageBox::Yes)
            return;
        // A zero from findRowOfItem means the item has left the list meanwhile, and nothing is
        // removed.
        if (const int row = model.findRowOfItem(item))
            removeSelected(model, saver, row);
    });
    box->open();
}

} // namespace quillet
