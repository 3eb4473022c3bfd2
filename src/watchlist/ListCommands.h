#pragma once
// The watch list's commands as the main window gives them: add by number,
// a dropped text, removal of a row (asking first where a snipe or a bid is at
// stake), sorting on a header, and the help pages' addresses. Messages and
// questions are the window's: the commands say which one is due.
#include <QObject>
#include <QString>

namespace quillet {

class ListSaver;
class SettingsStore;
class WatchListModel;

class ListCommands final : public QObject {
    Q_OBJECT
public:
    enum class AddOutcome { Added, NotAnItemNumber, Duplicate, CantDrop };

    ListCommands(WatchListModel& model, ListSaver& saver, const SettingsStore& store, QObject* parent = nullptr);

    // What was typed or pasted in the add box; the row starts as "?" "?".
    AddOutcome addByNumber(const QString& typed);
    // A text dropped on the list.
    AddOutcome addDropped(const QString& text);

    // The row at row1 goes at once, or, for a row with a snipe armed or a bid
    // under way, removalAsked() tells the question first and nothing goes yet.
    void remove(int row1);
    // The user said yes: the item goes wherever the list has moved it meanwhile.
    void removeConfirmed(const QString& item);

    void sortOnHeader(int position);

    // The address behind a Help entry ("tutorials", "support", anything else:
    // contact); empty while the vendor or support site is not set.
    QString helpAddress(const QString& which) const;

signals:
    void removalAsked(const QString& item, const QString& question);

private:
    AddOutcome add(const QString& number);

    WatchListModel& m_model;
    ListSaver& m_saver;
    const SettingsStore& m_store;
};

} // namespace quillet
