/*
 * Connects the main window's list requests to ListCommands and shows the message boxes that follow
 * from their outcomes. Deleting and header sorting are ignored while the window is busy. Removals
 * that ListCommands asks about go through a non-blocking Yes/No box; additions by number or by
 * drop report any refusal in a blocking box.
 */
#include "shell/ListCommandBoxes.h"

#include "shell/MainWindow.h"
#include "watchlist/AddItem.h"
#include "watchlist/DropText.h"
#include "watchlist/ListCommands.h"
#include "watchlist/WatchListModel.h"
#include "widgets/WindowHelpers.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace quillet {
namespace {

// Looks the text up under the ListCommandBoxes translation context; with no translation loaded the
// text comes back unchanged.
QString translated(const char* text)
{
    return QCoreApplication::translate("ListCommandBoxes", text);
}

QString title()
{
    return QCoreApplication::translate("ListCommandBoxes", "Quillet Sniper");
}

void message(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    // exec blocks until the box is closed, so the caller goes on only after the message is
    // dismissed.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

void tellRefusal(QWidget* owner, ListCommands::AddOutcome outcome)
{
    // Added shows nothing; each refusal gets its own text and icon.
    switch (outcome) {
    case ListCommands::AddOutcome::Added:
        break;
    case ListCommands::AddOutcome::NotAnItemNumber:
        message(owner, translated(kNotAnItemNumberMessage), translated(kDuplicateCaption), QMessageBox::Warning);
        break;
    case ListCommands::AddOutcome::Duplicate:
        message(owner, translated(kDuplicateMessage), translated(kDuplicateCaption), QMessageBox::Information);
        break;
    case ListCommands::AddOutcome::CantDrop:
        message(owner, translated(kCantDropMessage), title(), QMessageBox::NoIcon);
        break;
    }
}

// A window-modal question whose default is No.
void askRemoval(QWidget* owner, ListCommands& commands, const QString& item, const QString& question)
{
    // Made on the heap and opened with open(), not exec, so the caller returns at once;
    // WA_DeleteOnClose frees the box when it closes.
    auto* box = new QMessageBox(QMessageBox::Question, title(), question, QMessageBox::Yes | QMessageBox::No, owner);
    box->setObjectName(QStringLiteral("removeArmedItem"));
    // Enter and Escape both answer No, so a stray key keeps the item.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // item is captured by copy so it outlives this call; with commands as context the connection
    // ends if commands is destroyed first.
    QObject::connect(box, &QMessageBox::finished, &commands, [&commands, item](int answer) {
        if (answer == QMessageBox::Yes)
            commands.removeConfirmed(item);
    });
    box->open();
}

} // namespace

void wireListCommands(MainWindow& window, WatchListModel& model, ListCommands& commands)
{
    // The lambdas capture these raw pointers; each connection ends when its context object is
    // destroyed.
    MainWindow* w = &window;
    ListCommands* c = &commands;
    // The Delete key, the button and the menu alike.
    QObject::connect(w, &MainWindow::deleteRequested, c, [w, c] {
        // Ignored while busy or with no selected row; any confirmation comes back through
        // removalAsked below.
        if (!w->busy() && w->hasSelectedRow())
            c->remove(w->selectedRow());
    });
    QObject::connect(c, &ListCommands::removalAsked, w,
        [w, c](const QString& item, const QString& question) { askRemoval(w, *c, item, question); });
    QObject::connect(w, &MainWindow::headerClicked, c, [w, c](int position) {
        if (!w->busy())
            c->sortOnHeader(position);
    });
    QObject::connect(w, &MainWindow::addByNumberRequested, c, [w, c](const QString& text) {
        // For a number already on the list the outcome is Duplicate: an information box appears
        // and focus is left where it was.
        const ListCommands::AddOutcome outcome = c->addByNumber(text);
        if (outcome == ListCommands::AddOutcome::Added) {
            w->clearAddBox();
            return;
        }
        tellRefusal(w, outcome);
        // Nothing added; the box keeps what was typed.
        if (outcome == ListCommands::AddOutcome::NotAnItemNumber)
            w->focusAddBox();
    });
    // Messages about a drop wait until the drop itself has finished.
    QObject::connect(
        &model, &WatchListModel::textDropped, c, [w, c](const QString& text) { tellRefusal(w, c->addDropped(text)); },
        Qt::QueuedConnection);
    // Nothing happens while the vendor or support site is not set.
    QObject::connect(w, &MainWindow::helpRequested, c, [c](const QString& which) {
        // The address is looked up when the entry is chosen, not at wiring time.
        if (const QString address = c->helpAddress(which); !address.isEmpty())
            openInBrowser(address);
    });
}

} // namespace quillet
