/*
 * These functions find the group keys that hold a won row, and send the armed rows of those groups
 * back to watch with a note. The model overload scans every row. The ArmedRows overload uses the
 * won and armed row lists kept there. An empty group cell is tested before any key is built.
 */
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
    // A cell whose key comes out empty joins no group.
    const QString key = GroupName::key(row.textCell(Column::Group));
    if (!key.isEmpty())
        groups.insert(key);
}

// The keys of the groups of wonRows (1-based positions).
QSet<QString> groupsOf(const WatchListModel& model, const QList<int>& wonRows)
{
    QSet<QString> groups;
    for (const int r : wonRows) {
        // The rows are taken as won without testing them again; only those with a group cell
        // count.
        if (!model.row(r).textCell(Column::Group).isEmpty())
            addGroupOf(groups, model.row(r));
    }
    return groups;
}

// Armed rows among armedRows whose group is one of groups go back to watch.
QStringList standDownIn(WatchListModel& model, const QSet<QString>& groups, const QList<int>& armedRows)
{
    QStringList items;
    const QString note = QString::fromLatin1(kGroupWonNote);
    for (const int r : armedRows) {
        const WatchRow& row = model.row(r);
        // A won row is never stood down, even when its own group holds the win.
        if (row.textCell(Column::Group).isEmpty() || !ArmedRows::isArmed(row) || won(row))
            continue;
        if (!groups.contains(GroupName::key(row.textCell(Column::Group))))
            continue;
        const QString item = row.item();
        // Only the mode changes and the amount stays. The note is set by item name, not by row.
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
    // findRowOfItem gives 0 for an item not on the list; rows count from 1.
    if (own == 0)
        return false;
    const QString& group = model.row(own).textCell(Column::Group);
    for (int r = 1; r <= model.rowCount(); ++r) {
        // The item's own row is skipped, so its own win does not count. sameGroup never matches an
        // empty group.
        if (r != own && won(model.row(r)) && sameGroup(model.row(r).textCell(Column::Group), group))
            return true;
    }
    return false;
}

QStringList standDown(WatchListModel& model)
{
    const QSet<QString> groups = wonGroups(model);
    if (groups.isEmpty())
        return {};
    QList<int> armedRows;
    for (int r = 1; r <= model.rowCount(); ++r) {
        if (ArmedRows::isArmed(model.row(r)))
            armedRows.append(r);
    }
    return standDownIn(model, groups, armedRows);
}

QStringList standDown(WatchListModel& model, const ArmedRows& rows)
{
    // Without any won row, no group can hold a win, so nothing is keyed.
    if (!rows.anyWon())
        return {};
    const QSet<QString> groups = groupsOf(model, rows.won());
    return groups.isEmpty() ? QStringList() : standDownIn(model, groups, rows.armed());
}

} // namespace quillet::SnipeGroups
