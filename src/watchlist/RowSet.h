#pragma once
// Index helpers over the watch list: a sorted set of row positions that moves
// with the rows, and a follower of the list's own changes. An index built on
// them costs the rows it holds, not the whole list, on each look.
#include <QList>
#include <QMetaObject>

namespace quillet {

class WatchListModel;

// An ascending set of 0-based row positions.
class RowSet final {
public:
    void set(int row0, bool member);
    void clear() { m_rows.clear(); }
    void append(int row0) { m_rows.append(row0); } // row0 above every member
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QList<int>& rows0() const { return m_rows; }
    // 1-based positions, top to bottom.
    QList<int> positions() const;
    // The first member at or after row0, or -1.
    int firstFrom(int row0) const;

    // The members move with count rows inserted at first0, or with the rows
    // first0..last0 removed (those leave the set).
    void rowsInserted(int first0, int count);
    void rowsRemoved(int first0, int last0);

private:
    QList<int> m_rows;
};

// Calls its hooks on the list's changes: rows changed, added or removed in
// place, and a rescan for a sort or a new list. A derived index calls
// rescan() itself once it is built.
class RowChangeFollower {
public:
    RowChangeFollower(const RowChangeFollower&) = delete;
    RowChangeFollower& operator=(const RowChangeFollower&) = delete;

protected:
    explicit RowChangeFollower(WatchListModel& model);
    virtual ~RowChangeFollower();

    virtual void rescan() = 0;
    virtual void changed(int first0, int last0) = 0;
    virtual void inserted(int first0, int last0) = 0;
    virtual void removed(int first0, int last0) = 0;

    WatchListModel& m_model;

private:
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quillet
