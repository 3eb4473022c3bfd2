/*
 * Finds the ended read rows that still need a final page, and the next pending row whose retry is
 * due, either by scanning the whole model or through PendingRowIndex. The index follows the
 * model's row changes with a RowSet of pending rows, each row's end while it is read in m_endOf,
 * and m_readByEnd, which holds the same ends sorted by time so that ended rows come first. Entries
 * use 0-based rows, while the model and the results are 1-based.
 */
#include "watchlist/PendingRows.h"

#include "common/DateText.h"
#include "retrieval/RetrySchedule.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"

#include <algorithm>

namespace quillet {

int markFinalReadsPending(
    WatchListModel& model, const ReadTimes& reads, const QDateTime& siteNow, const QLocale& locale)
{
    const QString read = QString::fromLatin1(UpdateLetter::kRead);
    const qint64 now = DateText::wallClockMs(siteNow);
    int marked = 0;
    for (int i = 1; i <= model.rowCount(); ++i) {
        if (model.row(i)[Column::UpdateState] != read)
            continue;
        // Only a row that has ended needs its read time looked up.
        const auto end = model.endReading(i, locale);
        // The conditions short-circuit, so the item's last read is looked up only for a row whose
        // end has passed.
        if (!end || now <= *end || !finalReadMissing(end, siteNow, reads.lastRead(model.row(i).item())))
            continue;
        model.setCell(i, Column::UpdateState, QString::fromLatin1(UpdateLetter::kPending));
        ++marked;
    }
    return marked;
}

int nextDueRow(const WatchListModel& model, const RetrySchedule& retries)
{
    const QString pending = QString::fromLatin1(UpdateLetter::kPending);
    // Scanning from the bottom returns the lowest due row; a pending row still in its pause is
    // passed over.
    for (int i = model.rowCount(); i >= 1; --i) {
        if (model.row(i)[Column::UpdateState] == pending && retries.due(model.row(i).item()))
            return i;
    }
    return 0;
}

PendingRowIndex::PendingRowIndex(WatchListModel& model, const QLocale& locale)
    : RowChangeFollower(model)
    , m_locale(locale)
{
    rescan();
}

int PendingRowIndex::markFinalReadsPending(const ReadTimes& reads, const QDateTime& siteNow)
{
    const qint64 now = DateText::wallClockMs(siteNow);
    // Marking a row changes the index: the rows are gathered first.
    QList<int> due;
    // Entries are sorted by end, so the loop stops at the first row not yet ended;
    // finalReadMissing then also requires the margin to have passed.
    for (auto it = m_readByEnd.begin(); it != m_readByEnd.end() && it->first < now; ++it) {
        if (finalReadMissing(it->first, siteNow, reads.lastRead(m_model.row(it->second + 1).item())))
            due.append(it->second + 1);
    }
    for (const int row1 : std::as_const(due))
        m_model.setCell(row1, Column::UpdateState, QString::fromLatin1(UpdateLetter::kPending));
    return static_cast<int>(due.size());
}

int PendingRowIndex::nextDueRow(const RetrySchedule& retries) const
{
    const QList<int>& pending = m_pending.rows0();
    for (auto it = pending.crbegin(); it != pending.crend(); ++it) {
        if (retries.due(m_model.row(*it + 1).item()))
            return *it + 1;
    }
    return 0;
}

void PendingRowIndex::rescan()
{
    // The whole list at once: no insertion into the sorted lists row by row.
    m_pending.clear();
    // Every row starts with no end; the loop fills each one in, and a single sort follows.
    m_endOf.assign(static_cast<size_t>(m_model.rowCount()), kNoEnd);
    for (int r = 0; r < m_model.rowCount(); ++r) {
        if (m_model.row(r + 1).updateState() == UpdateState::Pending)
            m_pending.append(r);
        m_endOf[static_cast<size_t>(r)] = readEnd(r);
    }
    rebuildEnds();
}

qint64 PendingRowIndex::readEnd(int row0) const
{
    if (m_model.row(row0 + 1).updateState() != UpdateState::Read)
        return kNoEnd;
    const auto reading = m_model.endReading(row0 + 1, m_locale);
    return reading ? *reading : kNoEnd;
}

void PendingRowIndex::changed(int first0, int last0)
{
    // The range is clamped to the model's rows.
    const int end = std::min(last0, m_model.rowCount() - 1);
    for (int r = std::max(first0, 0); r <= end; ++r) {
        const UpdateState state = m_model.row(r + 1).updateState();
        m_pending.set(r, state == UpdateState::Pending);
        const qint64 endMs = readEnd(r);
        qint64& known = m_endOf[static_cast<size_t>(r)];
        if (known == endMs)
            continue;
        // The old entry is found by binary search on the exact (end, row) pair before the new one
        // goes in at its sorted place.
        if (known != kNoEnd) {
            const auto at = std::lower_bound(m_readByEnd.begin(), m_readByEnd.end(), std::pair { known, r });
            if (at != m_readByEnd.end() && *at == std::pair { known, r })
                m_readByEnd.erase(at);
        }
        if (endMs != kNoEnd) {
            const std::pair entry { endMs, r };
            m_readByEnd.insert(std::lower_bound(m_readByEnd.begin(), m_readByEnd.end(), entry), entry);
        }
        known = endMs;
    }
}

void PendingRowIndex::inserted(int first0, int last0)
{
    const int count = last0 - first0 + 1;
    m_pending.rowsInserted(first0, count);
    m_endOf.insert(m_endOf.begin() + first0, static_cast<size_t>(count), kNoEnd);
    // Rows added at the end, as most are, move no other row.
    if (first0 + count < m_model.rowCount())
        rebuildEnds();
    // This fills in the new rows' pending state and ends; their slots hold kNoEnd, so nothing is
    // erased.
    changed(first0, last0);
}

void PendingRowIndex::removed(int first0, int last0)
{
    m_pending.rowsRemoved(first0, last0);
    m_endOf.erase(m_endOf.begin() + first0, m_endOf.begin() + last0 + 1);
    // Removal shifts the rows below it, so every entry is rebuilt from m_endOf.
    rebuildEnds();
}

void PendingRowIndex::rebuildEnds()
{
    m_readByEnd.clear();
    for (size_t r = 0; r < m_endOf.size(); ++r) {
        if (m_endOf[r] != kNoEnd)
            m_readByEnd.emplace_back(m_endOf[r], static_cast<int>(r));
    }
    std::sort(m_readByEnd.begin(), m_readByEnd.end());
}

} // namespace quillet
