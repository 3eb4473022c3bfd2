/*
 * Keeps an ascending list of 0-based row positions in step with rows inserted into and removed
 * from the list. RowChangeFollower connects to the model's change signals and forwards each one to
 * a virtual hook. Layout changes and resets both lead to a full rescan.
 */
#include "watchlist/RowSet.h"

#include "watchlist/WatchListModel.h"

#include <algorithm>

namespace quillet {

void RowSet::set(int row0, bool member)
{
    // A binary search keeps the list ascending, and a repeated call changes nothing: adding a
    // member twice or clearing an absent one does nothing.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row0);
    const bool present = at != m_rows.end() && *at == row0;
    if (member && !present)
        m_rows.insert(at, row0);
    else if (!member && present)
        m_rows.erase(at);
}

QList<int> RowSet::positions() const
{
    QList<int> rows1;
    rows1.reserve(m_rows.size());
    for (const int r : m_rows)
        rows1.append(r + 1);
    return rows1;
}

int RowSet::firstFrom(int row0) const
{
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row0);
    // The lower bound is the first member not below row0; past the end means there is none.
    return at == m_rows.end() ? -1 : *at;
}

void RowSet::rowsInserted(int first0, int count)
{
    for (int& r : m_rows) {
        // Members at or below the insertion point move down: {2, 5} with three rows inserted at 4
        // becomes {2, 8}.
        if (r >= first0)
            r += count;
    }
}

void RowSet::rowsRemoved(int first0, int last0)
{
    // Members inside the removed span leave, and those after it move up by the span's size: {1, 3,
    // 7} with rows 2..4 removed becomes {1, 4}.
    m_rows.removeIf([&](int r) { return r >= first0 && r <= last0; });
    const int count = last0 - first0 + 1;
    for (int& r : m_rows) {
        if (r > last0)
            r -= count;
    }
}

RowChangeFollower::RowChangeFollower(WatchListModel& model)
    : m_model(model)
{
    // Only the row span of dataChanged is passed on, and columns are ignored. The connections are
    // kept so the destructor can undo them.
    m_connections = {
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                changed(topLeft.row(), bottomRight.row());
            }),
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
            [this](const QModelIndex&, int first, int last) { inserted(first, last); }),
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex&, int first, int last) { removed(first, last); }),
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { rescan(); }),
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { rescan(); }),
    };
}

RowChangeFollower::~RowChangeFollower()
{
    // The lambdas capture this and have no context object, so only these disconnects stop the
    // model from calling into a follower that has gone.
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        QObject::disconnect(c);
}

} // namespace quillet
