#pragma once
// The watch list's way to the store for the whole run, with the user in the
// loop: a failed save is told once (and the box goes when a retry lands), an
// Exit whose save fails asks first and leaves a copy beside the store, an end
// that cannot ask (a signal, the session's end) leaves the copy and ends with
// status 1, and the next start offers the copy back.
#include "watchlist/ListSaver.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace quillet {

class Clock;
class ItemStoreMirror;
class SettingsStore;
class WatchListModel;

class ListSaving final {
public:
    // owner gives the window the messages belong to (may give null).
    ListSaving(SettingsStore& store, ItemStoreMirror& mirror, WatchListModel& model, const Clock& clock,
        std::function<QWidget*()> owner);
    ~ListSaving();

    ListSaver& saver() { return *m_saver; }
    bool save() { return m_saver->save(); }
    QString recoveryCopyPath() const;

    // At start, after the list was loaded: a copy left by an earlier run is
    // offered back. Yes puts its rows in the list and saves them (the copy
    // goes once they are saved); No moves it aside (".declined") so it is not
    // offered again; an unreadable copy is moved aside (".unreadable") and told.
    void offerRecoveryCopy();

    // Exit chosen by the user: true when the list is saved, or when the user
    // agreed to end without it (a copy is then written beside the store).
    bool exitAllowed();

    // The last save of the run, with no one to ask. Returns the exit status: 0
    // when the list is saved (or the store cannot be written at all, which was
    // told at start-up), 1 when only the copy keeps it.
    int saveAtEnd();

private:
    void tellFailure(const QString& reason);
    void troubleOver();
    bool writeCopy(QString* reason);
    bool ask(const QString& objectName, const QString& text);

    SettingsStore& m_store;
    ItemStoreMirror& m_mirror;
    WatchListModel& m_model;
    std::function<QWidget*()> m_owner;
    std::unique_ptr<ListSaver> m_saver;
    QPointer<QMessageBox> m_failureBox;
    // A copy this run restored or wrote: removed once the list is saved.
    bool m_copyToRemove = false;
    bool m_quiet = false; // a failure is told otherwise (a question, the end)
};

} // namespace quillet
