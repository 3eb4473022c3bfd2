#pragma once
// Date and duration texts as the site prints them. Site readings carry no zone of their
// own; the zone word (PST or PDT) follows the US Pacific rules for the reading's date.
#include <QDateTime>
#include <QString>

namespace quillet::sitesim {

// Site milliseconds (zone-less wall clock) to a date-time of spec UTC holding that reading.
QDateTime siteDateTime(qint64 siteMs);
qint64 siteMsFrom(const QDateTime& wall);

// True while US daylight saving time is in force at that Pacific wall reading.
bool isPacificDaylightTime(const QDateTime& wall);
QString pacificZoneWord(const QDateTime& wall); // "PST" / "PDT"
QString pacificZoneFullName(const QDateTime& wall); // "Pacific Standard Time" / ...

// "Jan-15-07 18:30:00 PST"
QString itemDateText(qint64 siteMs);
// "Monday, January 15, 2007 10:30:05 PST"
QString officialTimeText(qint64 siteMs);
// "1 day 2 hours", "3 hours 25 mins", "12 mins 30 secs", "45 secs".
QString timeLeftText(qint64 remainingMs);
// "2007-01-15 10:30:05.123", for logs and the control interface.
QString logTimeText(qint64 siteMs);

} // namespace quillet::sitesim
