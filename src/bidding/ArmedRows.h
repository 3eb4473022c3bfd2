#pragma once
// The rows a snipe pass looks at, kept at hand from the list's own changes
// (rows added, removed or changed, a sort, a new list): the armed rows (snipe
// mode) and the won ones (green). A pass then costs the armed rows, not the
// whole list.
#include "watchlist/RowSet.h"

namespace quillet {

class WatchRow;

class ArmedRows final : private RowChangeFollower {
public:
    explicit ArmedRows(WatchListModel& model);

    // 1-based positions, top to bottom.
    QList<int> armed() const { return m_armed.positions(); }
    QList<int> won() const { return m_won.positions(); }
    bool anyWon() const { return !m_won.isEmpty(); }
    // The first armed position below row1 (0: from the top); 0 when none.
    int armedAfter(int row1) const;

    // A capital "S" arms a row; a lower-case one does not.
    static bool isArmed(const WatchRow& row);
    static bool isWon(const WatchRow& row);

private:
    void rescan() override;
    void changed(int first0, int last0) override;
    void inserted(int first0, int last0) override;
    void removed(int first0, int last0) override;

    RowSet m_armed;
    RowSet m_won;
};

} // namespace quillet
