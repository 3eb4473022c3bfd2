// Site date texts and the US Pacific zone word.
#include "SiteDates.h"

#include <gtest/gtest.h>

using namespace quillet::sitesim;

namespace {

// Builds a site timestamp from date and time fields. The cases below treat those fields as the
// Pacific wall reading, so 02:00:00 on a switch date is the first second under the new zone.
qint64 at(int y, int mo, int d, int h, int mi, int s)
{
    return siteMsFrom(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC));
}

// Each pair brackets a switch by one second. The 2007 pairs use the second Sunday of March to the
// first Sunday of November, and the 2006 pairs the first Sunday of April to the last Sunday of
// October. This shows the rule is picked by the year of the date.
TEST(SiteDates, PacificDaylightTimeByTheRulesOfTheDate)
{
    const struct {
        qint64 ms;
        const char* zone;
    } cases[] = {
        { at(2007, 3, 11, 1, 59, 59), "PST" },
        { at(2007, 3, 11, 2, 0, 0), "PDT" }, // second Sunday of March
        { at(2007, 11, 4, 1, 59, 59), "PDT" },
        { at(2007, 11, 4, 2, 0, 0), "PST" }, // first Sunday of November
        { at(2006, 4, 2, 1, 59, 59), "PST" },
        { at(2006, 4, 2, 2, 0, 0), "PDT" }, // before 2007: April ...
        { at(2006, 10, 29, 1, 59, 59), "PDT" },
        { at(2006, 10, 29, 2, 0, 0), "PST" }, // ... to last Sunday of October
        { at(2026, 3, 8, 12, 0, 0), "PDT" },
        { at(2026, 3, 7, 12, 0, 0), "PST" },
        { at(2007, 7, 4, 12, 0, 0), "PDT" },
        { at(2007, 1, 15, 10, 30, 5), "PST" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(pacificZoneWord(siteDateTime(c.ms)), QString::fromLatin1(c.zone)) << logTimeText(c.ms).toStdString();
    EXPECT_EQ(pacificZoneFullName(siteDateTime(at(2007, 7, 4, 0, 0, 0))), QStringLiteral("Pacific Daylight Time"));
}

TEST(SiteDates, TextsInTheSitesForms)
{
    // Item pages use month-day-two-digit-year with a 24-hour time. The second case falls in
    // September, so it reads PDT.
    EXPECT_EQ(itemDateText(at(2007, 1, 15, 18, 30, 0)), QStringLiteral("Jan-15-07 18:30:00 PST"));
    EXPECT_EQ(itemDateText(at(2010, 9, 3, 7, 5, 9)), QStringLiteral("Sep-03-10 07:05:09 PDT"));
    // The official time text spells out the weekday and month and leaves the day unpadded, but
    // keeps a two-digit hour (07).
    EXPECT_EQ(officialTimeText(at(2007, 1, 15, 10, 30, 5)), QStringLiteral("Monday, January 15, 2007 10:30:05 PST"));
    EXPECT_EQ(officialTimeText(at(2007, 9, 3, 7, 5, 0)), QStringLiteral("Monday, September 3, 2007 07:05:00 PDT"));

    const struct {
        qint64 seconds;
        const char* text;
    } left[] = { { 0, "0 secs" }, { 1, "1 sec" }, { 59, "59 secs" }, { 61, "1 min 1 sec" }, { 3599, "59 mins 59 secs" },
        { 3600, "1 hour 0 mins" }, { 7320, "2 hours 2 mins" }, { 86400, "1 day 0 hours" }, { 94500, "1 day 2 hours" },
        { 3 * 86400 + 3600, "3 days 1 hour" }, { -5, "0 secs" } };
    // Units step down by size: seconds alone under a minute, minutes with seconds under an hour,
    // hours with minutes under a day, then days with hours. A count of one is singular. Worked
    // case: 94500 s = 86400 + 8100 is 1 day 2 hours, with the leftover 15 minutes dropped.
    // Negative time left reads as 0 secs.
    for (const auto& l : left)
        EXPECT_EQ(timeLeftText(l.seconds * 1000), QString::fromLatin1(l.text)) << l.seconds;
}

} // namespace
