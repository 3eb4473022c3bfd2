#include "bidding/ArmedRows.h"

#include "watchlist/WatchListModel.h"

#include <algorithm>

namespace quillet {

namespace {

// Puts row0 into the ascending list or takes it out.
void setMember(QList<int>& rows, int row0, bool member)
{
    const auto at = std::lower_bound(rows.begin(), rows.end(), row0);
    const bool present = at != rows.end() && *at == row0;
    if (member && !present)
        rows.insert(at, row0);
    else if (!member && present)
        rows.erase(at);
}

void shiftInserted(QList<int>& rows, int first0, int count)
{
    for (int& r : rows) {
        if (r >= first0)
            r += count;
    }
}

void shiftRemoved(QList<int>& rows, int first0, int last0)
{
    rows.removeIf([&](int r) { return r >= first0 && r <= last0; });
    const int count = last0 - first0 + 1;
    for (int& r : rows) {
        if (r > last0)
            r -= count;
    }
}

} // namespace

ArmedRows::ArmedRows(WatchListModel& model)
    : m_model(model)
{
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
    rescan();
}

ArmedRows::~ArmedRows()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        QObject::disconnect(c);
}

bool ArmedRows::isArmed(const WatchRow& row)
{
    return row.maxBid().mode() == BidMode::Snipe;
}

bool ArmedRows::isWon(const WatchRow& row)
{
    return row.colour() == RowColours::kGreen;
}

QList<int> ArmedRows::positions(const QList<int>& rows0)
{
    QList<int> rows1;
    rows1.reserve(rows0.size());
    for (const int r : rows0)
        rows1.append(r + 1);
    return rows1;
}

int ArmedRows::armedAfter(int row1) const
{
    // row1 is 1-based: the first 0-based position above it is row1 itself.
    const auto at = std::lower_bound(m_armed.begin(), m_armed.end(), row1);
    return at == m_armed.end() ? 0 : *at + 1;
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
        const WatchRow& row = m_model.row(r + 1);
        setMember(m_armed, r, isArmed(row));
        setMember(m_won, r, isWon(row));
    }
}

void ArmedRows::inserted(int first0, int last0)
{
    shiftInserted(m_armed, first0, last0 - first0 + 1);
    shiftInserted(m_won, first0, last0 - first0 + 1);
    changed(first0, last0);
}

void ArmedRows::removed(int first0, int last0)
{
    shiftRemoved(m_armed, first0, last0);
    shiftRemoved(m_won, first0, last0);
}

} // namespace quillet
