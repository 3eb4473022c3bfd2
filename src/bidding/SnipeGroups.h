#pragma once
// Snipe groups: rows the user gave one group name stand for one article, to
// be bought once. Once a row of a group is won (green: the auction ended with
// the user as high bidder and was read after its end), no other row of that
// group bids any more. Names compare as GroupName::key does: letter case and
// blanks at either end aside. A row without a group is in none.
#include <QSet>
#include <QString>
#include <QStringList>

namespace quillet {

class ArmedRows;
class WatchListModel;

namespace SnipeGroups {

// The note of a row that was stood down because its group holds a win.
inline constexpr auto kGroupWonNote = "Group won";

// Both names are groups, and the same one.
bool sameGroup(const QString& a, const QString& b);

// The keys of the groups that hold a won row.
QSet<QString> wonGroups(const WatchListModel& model);

// Another row of the item's group is won. False for an item without a group
// or one no longer on the list.
bool groupWonFor(const WatchListModel& model, const QString& item);

// Every armed row ("S: ") of a group that holds a win goes back to watch
// ("W: " and the same amount) with the note kGroupWonNote. Gives the items
// of the rows changed, in list order.
QStringList standDown(WatchListModel& model);
// The same, looking only at the rows kept at hand: the won and the armed ones.
QStringList standDown(WatchListModel& model, const ArmedRows& rows);

} // namespace SnipeGroups
} // namespace quillet
