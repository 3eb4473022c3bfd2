#include "bidding/SnipeGroups.h"

#include "watchlist/GroupName.h"
#include "watchlist/WatchListModel.h"

namespace quillet::SnipeGroups {

namespace {

bool won(const WatchRow& row)
{
    return colorNumber(row[Column::Color]) == RowColor::kGreen;
}

// The same test as the scheduler's: a capital "S" arms a row.
bool armed(const WatchRow& row)
{
    return row[Column::MyMaxBid].startsWith(QLatin1Char('S'));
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
        if (!row[Column::Group].isEmpty() && won(row)) {
            const QString key = GroupName::key(row[Column::Group]);
            if (!key.isEmpty())
                groups.insert(key);
        }
    }
    return groups;
}

bool groupWonFor(const WatchListModel& model, const QString& item)
{
    const int own = model.findRowOfItem(item);
    if (own == 0)
        return false;
    const QString& group = model.row(own)[Column::Group];
    for (int r = 1; r <= model.rowCount(); ++r) {
        if (r != own && won(model.row(r)) && sameGroup(model.row(r)[Column::Group], group))
            return true;
    }
    return false;
}

QStringList standDown(WatchListModel& model)
{
    QStringList items;
    const QSet<QString> groups = wonGroups(model);
    if (groups.isEmpty())
        return items;
    const QString note = QString::fromLatin1(kGroupWonNote);
    for (int r = 1; r <= model.rowCount(); ++r) {
        const WatchRow& row = model.row(r);
        if (row[Column::Group].isEmpty() || !armed(row) || won(row))
            continue;
        if (!groups.contains(GroupName::key(row[Column::Group])))
            continue;
        const QString item = row.item();
        model.setCell(r, Column::MyMaxBid, QString::fromLatin1(BidPrefix::kWatch) + bidAmount(row[Column::MyMaxBid]));
        model.setNote(item, note);
        items.append(item);
    }
    return items;
}

} // namespace quillet::SnipeGroups
