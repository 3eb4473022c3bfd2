/*
 * Carries the watch list to the store for the whole run and keeps the user told when that fails.
 * The constructor gives a ListSaver three hooks: a write that saves the model through the mirror,
 * a failure report that writes to stderr and shows a non-modal box, and an all-clear that closes
 * that box. The Exit path and the end-of-run path both save quietly. When that save fails, they
 * write a recovery copy, and the next start offers it back. A copy written or restored this run is
 * marked by m_copyToRemove and deleted by the first write that succeeds afterwards.
 */
#include "shell/ListSaving.h"

#include "store/SettingsStore.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/RecoveryCopy.h"
#include "watchlist/WatchListModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include <cstdio>

namespace quillet {

namespace {

const QString kTitle = QStringLiteral("Quillet Sniper");

void say(const QString& text)
{
    // Every message goes to stderr as well, so a failure is on record even when no box can be
    // shown.
    std::fprintf(stderr, "Quillet Sniper: %s\n", qUtf8Printable(text));
    // Flushed at once, so a line written just before the process ends is not left in a buffer.
    std::fflush(stderr);
}

void showNotice(QWidget* owner, const QString& objectName, const QString& text, QPointer<QMessageBox>* kept = nullptr)
{
    // Non-modal and deleted on close, so a save failure does not block the window while retries go
    // on.
    auto* box = new QMessageBox(QMessageBox::Warning, kTitle, text, QMessageBox::Ok, owner);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    // The QPointer turns null once the box is closed and deleted, so a later close only reaches a
    // box that is still open.
    if (kept)
        *kept = box;
}

// Moves a copy out of the way without losing it: an older one under that name goes.
QString moveAside(const QString& path, const QString& suffix)
{
    const QString aside = path + suffix;
    QFile::remove(aside);
    // Returns where the file now is: the new name, or the old path when the rename fails. For
    // "list" and ".declined" that is "list.declined".
    return QFile::rename(path, aside) ? aside : path;
}

} // namespace

ListSaving::ListSaving(SettingsStore& store, ItemStoreMirror& mirror, WatchListModel& model, const Clock& clock,
    std::function<QWidget*()> owner)
    : m_store(store)
    , m_mirror(mirror)
    , m_model(model)
    , m_owner(std::move(owner))
{
    ListSaver::Hooks hooks;
    // Answers the saver's write with true for success; on false the reason is filled in by the
    // mirror.
    hooks.write = [this](QString* reason) {
        // A store that cannot be written at all was told at start-up.
        if (!m_store.canSaveChanges())
            return true;
        if (!m_mirror.save(m_model, reason))
            return false;
        // Runs only after a successful save. If the remove fails, the flag stays set and the next
        // successful write tries again.
        if (m_copyToRemove && QFile::remove(recoveryCopyPath()))
            m_copyToRemove = false;
        return true;
    };
    hooks.tellFailure = [this](const QString& reason) { tellFailure(reason); };
    hooks.troubleOver = [this] { troubleOver(); };
    m_saver = std::make_unique<ListSaver>(clock, std::move(hooks));
}

ListSaving::~ListSaving() = default;

QString ListSaving::recoveryCopyPath() const
{
    return RecoveryCopy::pathBeside(m_store.path());
}

void ListSaving::tellFailure(const QString& reason)
{
    const QString text = QCoreApplication::translate("ListSaving",
        "The watch list could not be saved to %1: %2.\nYour changes are kept in the "
        "window and saved again every half minute until that works.")
                             .arg(m_store.path(), reason);
    say(text);
    // Set during the exit and end saves, whose callers tell the failure their own way; stderr
    // still gets it.
    if (m_quiet)
        return;
    // A null owner leaves the box without a parent window.
    showNotice(m_owner ? m_owner() : nullptr, QStringLiteral("saveFailed"), text, &m_failureBox);
}

void ListSaving::troubleOver()
{
    say(QStringLiteral("the watch list is saved again."));
    // Null once the user has closed the box, so only a box still showing is closed.
    if (m_failureBox)
        m_failureBox->close();
}

bool ListSaving::writeCopy(QString* reason)
{
    if (!RecoveryCopy::write(recoveryCopyPath(), m_model.rows(), reason))
        return false;
    // Ensures the copy is deleted by the first successful save after it, whether in this run or in
    // the next.
    m_copyToRemove = true;
    return true;
}

bool ListSaving::ask(const QString& objectName, const QString& text)
{
    QMessageBox box(
        QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, m_owner ? m_owner() : nullptr);
    box.setObjectName(objectName);
    // No is the default, so Enter alone never agrees to lose changes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ListSaving::offerRecoveryCopy()
{
    const QString path = recoveryCopyPath();
    RecoveryCopy::Contents copy = RecoveryCopy::read(path);
    // No copy beside the store: nothing to offer.
    if (copy.kind == RecoveryCopy::Contents::Kind::Missing)
        return;
    if (copy.kind == RecoveryCopy::Contents::Kind::Unreadable) {
        // Moved aside so the same unreadable file is not reported at every start.
        const QString aside = moveAside(path, QStringLiteral(".unreadable"));
        const QString text = QCoreApplication::translate("ListSaving",
            "A copy of the watch list kept by an earlier run could not be read (%1). "
            "It was left as it is, as\n%2")
                                 .arg(copy.reason, aside);
        say(text);
        // No owner: this runs at start and the box does not belong to the window.
        showNotice(nullptr, QStringLiteral("unreadableListCopy"), text);
        return;
    }
    QMessageBox box(QMessageBox::Question, kTitle,
        QCoreApplication::translate("ListSaving",
            "When Quillet Sniper last ended, its watch list could not be saved. A copy of it with %1 "
            "item(s) was kept as\n%2\nRestore the watch list from that copy? (No keeps the list as "
            "it was last saved and moves the copy aside.)")
            .arg(copy.rows.size())
            .arg(path),
        QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QStringLiteral("restoreUnsavedList"));
    // Yes is the default here, since restoring keeps the user's work.
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes) {
        say(QStringLiteral("the kept copy of the watch list was not restored; it is now %1")
                .arg(moveAside(path, QStringLiteral(".declined"))));
        return;
    }
    m_model.setRows(std::move(copy.rows));
    // The copy goes once its rows are in the store; until then it stays.
    m_copyToRemove = true;
    // If this save fails, the copy stays on disk with the flag set, and the normal failure report
    // follows.
    m_saver->save();
}

bool ListSaving::exitAllowed()
{
    // A failure first seen here is told by the question itself.
    m_quiet = true;
    // Reset right after, so later failures again show a box.
    const bool saved = m_saver->save();
    m_quiet = false;
    if (saved)
        return true;
    if (!ask(QStringLiteral("exitUnsaved"),
            QCoreApplication::translate("ListSaving", "Your last changes could not be saved: %1. Exit anyway?")
                .arg(m_saver->reason())))
        return false;
    QString why;
    // The copy is written only after the user has agreed to exit unsaved.
    if (writeCopy(&why))
        return true;
    return ask(QStringLiteral("exitWithoutCopy"),
        QCoreApplication::translate("ListSaving",
            "A copy of the watch list could not be kept beside the settings file either: %1. Exit anyway "
            "and lose your last changes?")
            .arg(why));
}

int ListSaving::saveAtEnd()
{
    // Left set: the run is ending and no box should appear.
    m_quiet = true;
    if (m_saver->save())
        return 0;
    QString why;
    if (writeCopy(&why)) {
        say(QStringLiteral("the watch list could not be saved (%1); a copy was kept as %2 and is offered at the next "
                           "start.")
                .arg(m_saver->reason(), recoveryCopyPath()));
    } else {
        say(QStringLiteral("the watch list could not be saved (%1), and no copy could be kept either (%2).")
                .arg(m_saver->reason(), why));
    }
    // Status 1 whether or not the copy could be written; stderr says which.
    return 1;
}

} // namespace quillet
