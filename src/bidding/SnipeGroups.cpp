#include "bidding/SnipeGroups.h"

#include "bidding/ArmedRows.h"
#include "watchlist/GroupName.h"
#include "watchlist/WatchListModel.h"

namespace quillet::SnipeGroups {

namespace {

bool won(const WatchRow& row)
{
    return ArmedRows::isWon(row);
}

void addGroupOf(QSet<QString>& groups, const WatchRow& row)
{
    const QString key = GroupName::key(row.textCell(Column::Group));
    if (!key.isEmpty())
        groups.insert(key);
}

// Armed rows among armedRows (1-based positions) whose group holds one of
// wonRows go back to watch.
QStringList standDownAmong(WatchListModel& model, const QList<int>& wonRows, const QList<int>& armedRows)
{
    QStringList items;
    QSet<QString> groups;
    for (const int r : wonRows) {
        if (!model.row(r).textCell(Column::Group).isEmpty())
            addGroupOf(groups, model.row(r));
    }
    if (groups.isEmpty())
        return items;
    const QString note = QString::fromLatin1(kGroupWonNote);
    for (const int r : armedRows) {
        const WatchRow& row = model.row(r);
        if (row.textCell(Column::Group).isEmpty() || !ArmedRows::isArmed(row) || won(row))
            continue;
        if (!groups.contains(GroupName::key(row.textCell(Column::Group))))
            continue;
        const QString item = row.item();
        model.setMaxBid(r, row.maxBid().withMode(BidMode::Watch));
        model.setNote(item, note);
        items.append(item);
    }
    return items;
}

} // namespace

bool sameGroup(const QString& a, const QString& b)
{
    const QString key = GroupName::key(a);
    return !key.isEmpty() && key == GroupName::key(b);
}

QSet<QString> wonGroups(const WatchListModel& model)
{
    QSet<QString> groups;
    for (const WatchRow& row : model.rows()) {
        // Most rows have no group: the cheap test first.
        if (!row.textCell(Column::Group).isEmpty() && won(row))
            addGroupOf(groups, row);
    }
    return groups;
}

bool groupWonFor(const WatchListModel& model, const QString& item)
{
    const int own = model.findRowOfItem(item);
    if (own == 0)
        return false;
    const QString& group = model.row(own).textCell(Column::Group);
    for (int r = 1; r <= model.rowCount(); ++r) {
        if (r != own && won(model.row(r)) && sameGroup(model.row(r).textCell(Column::Group), group))
            return true;
    }
    return false;
}

QStringList standDown(WatchListModel& model)
{
    QList<int> wonRows;
    QList<int> armedRows;
    for (int r = 1; r <= model.rowCount(); ++r) {
        if (won(model.row(r)))
            wonRows.append(r);
        if (ArmedRows::isArmed(model.row(r)))
            armedRows.append(r);
    }
    return standDownAmong(model, wonRows, armedRows);
}

QStringList standDown(WatchListModel& model, const ArmedRows& rows)
{
    return rows.anyWon() ? standDownAmong(model, rows.won(), rows.armed()) : QStringList();
}

} // namespace quillet::SnipeGroups
