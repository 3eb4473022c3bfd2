#pragma once
// The rows the two-second tick reads: which one is next, and which ended rows
// still need their final page.
#include "watchlist/RowSet.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <limits>
#include <utility>
#include <vector>

namespace quillet {

class ReadTimes;
class RetrySchedule;
// Read rows ("R") whose end has passed in site time with no read asked for
// since become pending, so their final page is read at once. Rows being read
// or already pending are left alone. Gives how many rows were marked.
// Looks at every row; PendingRowIndex does the same at the cost of the rows
// concerned.
int markFinalReadsPending(
    WatchListModel& model, const ReadTimes& reads, const QDateTime& siteNow, const QLocale& locale = QLocale());

// The last pending row whose retry pause has run out; 0 when there is none.
// A failing row waiting out its pause does not hold back the rows above it.
int nextDueRow(const WatchListModel& model, const RetrySchedule& retries);

// The pending rows and the read rows by their end, kept at hand from the
// list's own changes (rows added, removed or changed, a sort, a new list), so
// that each read of the tick costs the rows it may concern, not the list.
class PendingRowIndex final : private RowChangeFollower {
public:
    // End times are read in locale, as markFinalReadsPending does.
    explicit PendingRowIndex(WatchListModel& model, const QLocale& locale = QLocale());

    // As the free functions of the same names, on the model given at construction.
    int markFinalReadsPending(const ReadTimes& reads, const QDateTime& siteNow);
    int nextDueRow(const RetrySchedule& retries) const;

    // 1-based positions of the pending rows, top to bottom.
    QList<int> pending() const { return m_pending.positions(); }

private:
    static constexpr qint64 kNoEnd = std::numeric_limits<qint64>::min();

    void rescan() override;
    void changed(int first0, int last0) override;
    void inserted(int first0, int last0) override;
    void removed(int first0, int last0) override;
    void rebuildEnds();
    // The row's end while it is read, else kNoEnd.
    qint64 readEnd(int row0) const;

    QLocale m_locale;
    RowSet m_pending;
    std::vector<qint64> m_endOf; // per row: its end while read, else kNoEnd
    // (end, 0-based row) of the read rows with an end, ascending. A flat list:
    // each row costs 16 bytes, not a tree node.
    std::vector<std::pair<qint64, int>> m_readByEnd;
};

} // namespace quillet
