#pragma once
// The rows a snipe pass looks at, kept at hand from the list's own changes
// (rows added, removed or changed, a sort, a new list): the armed rows (snipe
// mode) and the won ones (green). A pass then costs the armed rows, not the
// whole list.
#include <QList>
#include <QMetaObject>

namespace quillet {

class WatchListModel;
class WatchRow;

class ArmedRows final {
public:
    explicit ArmedRows(WatchListModel& model);
    ~ArmedRows();
    ArmedRows(const ArmedRows&) = delete;
    ArmedRows& operator=(const ArmedRows&) = delete;

    // 1-based positions, top to bottom.
    QList<int> armed() const { return positions(m_armed); }
    QList<int> won() const { return positions(m_won); }
    bool anyWon() const { return !m_won.isEmpty(); }
    // The first armed position below row1 (0: from the top); 0 when none.
    int armedAfter(int row1) const;

    // A capital "S" arms a row; a lower-case one does not.
    static bool isArmed(const WatchRow& row);
    static bool isWon(const WatchRow& row);

private:
    static QList<int> positions(const QList<int>& rows0);
    void rescan();
    void changed(int first0, int last0);
    void inserted(int first0, int last0);
    void removed(int first0, int last0);

    WatchListModel& m_model;
    QList<int> m_armed; // 0-based, ascending
    QList<int> m_won;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quillet
