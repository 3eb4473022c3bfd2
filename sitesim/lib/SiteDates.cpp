/*
 * Turns zone-less site milliseconds into the site's texts. It reads them as a UTC date-time so the
 * wall fields come back unchanged, picks PST or PDT from the US rules for that wall date, and
 * formats item dates, the official time, time left and log stamps.
 */
#include "SiteDates.h"

namespace quillet::sitesim {

namespace {

const char* const kMonthShort[]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
const char* const kMonthLong[] = { "January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December" };
// Monday comes first so that QDate::dayOfWeek (1 to 7) minus one is the index.
const char* const kWeekday[] = { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };

// The n-th (1-based) Sunday of a month; n = 0 asks for the last one.
QDate sundayOf(int year, int month, int n)
{
    if (n == 0) {
        QDate d(year, month, QDate(year, month, 1).daysInMonth());
        // Sunday is 7, so % 7 makes it 0 and the step goes back to that Sunday: a month ending on
        // a Wednesday (3) steps back 3 days.
        return d.addDays(-(d.dayOfWeek() % 7));
    }
    QDate first(year, month, 1);
    // Days to the first Sunday: a month starting on Thursday (4) gives 3, one starting on Sunday
    // gives 0. In March 2007 that is the 4th, and n = 2 gives the 11th.
    return first.addDays((7 - first.dayOfWeek() % 7) % 7 + 7 * (n - 1));
}

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QDateTime siteDateTime(qint64 siteMs)
{
    return QDateTime::fromMSecsSinceEpoch(siteMs, Qt::UTC);
}

qint64 siteMsFrom(const QDateTime& wall)
{
    return QDateTime(wall.date(), wall.time(), Qt::UTC).toMSecsSinceEpoch();
}

bool isPacificDaylightTime(const QDateTime& wall)
{
    const int year = wall.date().year();
    // 2007 on: second Sunday of March to first Sunday of November; before: first Sunday
    // of April to last Sunday of October; both switch at 02:00 local.
    const QDate start = year >= 2007 ? sundayOf(year, 3, 2) : sundayOf(year, 4, 1);
    const QDate end = year >= 2007 ? sundayOf(year, 11, 1) : sundayOf(year, 10, 0);
    // The 02:00 switch times are built on the same zone-less scale as the reading, so the
    // comparison needs no real zone.
    const QDateTime from(start, QTime(2, 0), Qt::UTC);
    const QDateTime to(end, QTime(2, 0), Qt::UTC);
    const QDateTime w(wall.date(), wall.time(), Qt::UTC);
    // Half-open: 02:00 on the start day is already daylight time, and 02:00 on the end day is
    // already standard time.
    return w >= from && w < to;
}

QString pacificZoneWord(const QDateTime& wall)
{
    return isPacificDaylightTime(wall) ? QStringLiteral("PDT") : QStringLiteral("PST");
}

QString pacificZoneFullName(const QDateTime& wall)
{
    return isPacificDaylightTime(wall) ? QStringLiteral("Pacific Daylight Time")
                                       : QStringLiteral("Pacific Standard Time");
}

QString itemDateText(qint64 siteMs)
{
    const QDateTime w = siteDateTime(siteMs);
    const QDate d = w.date();
    const QTime t = w.time();
    // The year keeps two digits: 2007 gives "07".
    return QStringLiteral("%1-%2-%3 %4:%5:%6 %7")
        .arg(QLatin1String(kMonthShort[d.month() - 1]), two(d.day()), two(d.year() % 100), two(t.hour()),
            two(t.minute()), two(t.second()), pacificZoneWord(w));
}

QString officialTimeText(qint64 siteMs)
{
    const QDateTime w = siteDateTime(siteMs);
    const QDate d = w.date();
    const QTime t = w.time();
    // The day and year are ints, so arg is chained; each call fills the lowest placeholders still
    // open.
    return QStringLiteral("%1, %2 %3, %4 %5:%6:%7 %8")
        .arg(QLatin1String(kWeekday[d.dayOfWeek() - 1]), QLatin1String(kMonthLong[d.month() - 1]))
        .arg(d.day())
        .arg(d.year())
        .arg(two(t.hour()), two(t.minute()), two(t.second()), pacificZoneWord(w));
}

QString timeLeftText(qint64 remainingMs)
{
    // Zero or negative time gives "0 secs". Milliseconds are truncated, so 1999 ms counts as 1
    // second.
    const qint64 total = remainingMs <= 0 ? 0 : remainingMs / 1000;
    const qint64 days = total / 86400;
    const qint64 hours = total / 3600 % 24;
    const qint64 mins = total / 60 % 60;
    const qint64 secs = total % 60;
    auto unit = [](qint64 n, const char* one, const char* many) {
        // The singular is used only for exactly 1, so zero reads "0 hours".
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // Only the two largest units show: 93784000 ms is 93784 s, which gives "1 day 2 hours", and
    // the 3 min 4 s are dropped.
    if (days > 0)
        return unit(days, "day", "days") + QLatin1Char(' ') + unit(hours, "hour", "hours");
    if (hours > 0)
        return unit(hours, "hour", "hours") + QLatin1Char(' ') + unit(mins, "min", "mins");
    if (mins > 0)
        return unit(mins, "min", "mins") + QLatin1Char(' ') + unit(secs, "sec", "secs");
    return unit(secs, "sec", "secs");
}

QString logTimeText(qint64 siteMs)
{
    return siteDateTime(siteMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace quillet::sitesim
