/*
 * Mirrors the model's rows into two position sets, armed and won, kept current through the
 * follower's callbacks. rescan rebuilds both sets. inserted passes the new rows' count to both
 * sets and then reads those rows. removed passes the range on. changed re-reads each row's mode
 * and colour.
 */
#include "bidding/ArmedRows.h"

#include "watchlist/WatchListModel.h"

#include <algorithm>

namespace quillet {

ArmedRows::ArmedRows(WatchListModel& model)
    : RowChangeFollower(model)
{
    rescan();
}

bool ArmedRows::isArmed(const WatchRow& row)
{
    return row.maxBid().mode() == BidMode::Snipe;
}

bool ArmedRows::isWon(const WatchRow& row)
{
    return row.colour() == RowColours::kGreen;
}

int ArmedRows::armedAfter(int row1) const
{
    // row1 is 1-based: the first 0-based position below it is row1 itself.
    const int next0 = m_armed.firstFrom(row1);
    return next0 < 0 ? 0 : next0 + 1;
}

void ArmedRows::rescan()
{
    m_armed.clear();
    m_won.clear();
    changed(0, m_model.rowCount() - 1);
}

void ArmedRows::changed(int first0, int last0)
{
    const int end = std::min(last0, m_model.rowCount() - 1);
    for (int r = std::max(first0, 0); r <= end; ++r) {
        // The sets are 0-based while model.row takes 1-based positions, hence r + 1; the range is
        // clipped to the model's current rows.
        const WatchRow& row = m_model.row(r + 1);
        m_armed.set(r, isArmed(row));
        m_won.set(r, isWon(row));
    }
}

void ArmedRows::inserted(int first0, int last0)
{
    m_armed.rowsInserted(first0, last0 - first0 + 1);
    m_won.rowsInserted(first0, last0 - first0 + 1);
    changed(first0, last0);
}

void ArmedRows::removed(int first0, int last0)
{
    m_armed.rowsRemoved(first0, last0);
    m_won.rowsRemoved(first0, last0);
}

} // namespace quillet
