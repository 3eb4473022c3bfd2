#include "site/DateReaders.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <time.h>

using namespace quillet;

namespace {

struct Case {
    const char* text;
    const char* expected; // "yyyy-MM-dd HH:mm:ss", or nullptr for a failure
};

void check(std::optional<QDateTime> (*reader)(const QString&), const Case& c)
{
    const auto got = reader(QString::fromUtf8(c.text));
    if (!c.expected) {
        EXPECT_FALSE(got.has_value()) << '"' << c.text << "\" gave " << got->toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(got.has_value()) << '"' << c.text << '"';
    EXPECT_TRUE(got->isValid()) << c.text;
    EXPECT_EQ(got->timeSpec(), Qt::LocalTime) << c.text;
    EXPECT_EQ(got->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(), c.expected) << '"' << c.text << '"';
}

// Runs a block with TZ set to a zone, restoring the old one afterwards.
class ScopedZone final {
public:
    explicit ScopedZone(const char* zone)
        : had_(qEnvironmentVariableIsSet("TZ"))
        , old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

} // namespace

TEST(DateReaders, ItemEndDate)
{
    const Case cases[] = {
        { "Jan-15-07 18:30:00", "2007-01-15 18:30:00" },
        { "Dec-31-99 23:59:59", "1999-12-31 23:59:59" },
        { "Sep-01-29 00:00:00", "2029-09-01 00:00:00" },
        { "Jan-01-30 00:00:00", "1930-01-01 00:00:00" },
        { "DEC-24-2007 08:00:00", "2007-12-24 08:00:00" },
        // Month word not in the table: January. A token across two abbreviations: the nearer month.
        { "Xyz-15-07 18:30:00", "2007-01-15 18:30:00" },
        { "anf-15-07 18:30:00", "2007-01-15 18:30:00" },
        { "bma-15-07 18:30:00", "2007-03-15 18:30:00" },
        { "rap-15-07 18:30:00", "2007-04-15 18:30:00" },
        // The separator is the fourth character, whatever it is.
        { "Jun/03/07 01:02:03", "2007-06-03 01:02:03" },
        { "June-03-07 01:02:03", nullptr },
        // Carries: day past the month end, day 0, an empty day piece, times past their range.
        { "Feb-30-07 12:00:00", "2007-03-02 12:00:00" },
        { "Feb-29-08 12:00:00", "2008-02-29 12:00:00" },
        { "Mar-00-07 12:00:00", "2007-02-28 12:00:00" },
        { "Jan--07 12:00:00", "2006-12-31 12:00:00" },
        { "Dec-32-07 12:00:00", "2008-01-01 12:00:00" },
        { "Jan-15-07 25:00:00", "2007-01-16 01:00:00" },
        { "Jan-15-07 00:90:00", "2007-01-15 01:30:00" },
        { "Jan-15-07 -1:00:00", "2007-01-14 23:00:00" },
        { "Jan-01-07 00:00:-1", "2006-12-31 23:59:59" },
        // Leading numbers: blanks skipped, 0 without a number, fractions rounded half to even.
        { "Jan- 7-07 18:30:00", "2007-01-07 18:30:00" },
        { "Jan-7th-07 ab:3x:..", "2007-01-07 00:03:00" },
        { "Jan-07.5-07 18:30:00", "2007-01-08 18:30:00" },
        { "Jan-06.5-07 18:30:00", "2007-01-06 18:30:00" },
        { "Jan-06.51-07 18:30:00", "2007-01-07 18:30:00" },
        // 16-bit range of each number, and the date range years 100 to 9999.
        { "Jan-32767-07 00:00:00", "2096-09-16 00:00:00" },
        { "Jan-32768-07 00:00:00", nullptr },
        { "Jan-1-07 99999:0:", nullptr },
        { "Jan-1-07 99999:00:00", "2007-01-05 03:00:00" }, // the time is the last eight characters
        { "Jan-01-100 00:00:00", "0100-01-01 00:00:00" },
        { "Jan-00-100 00:00:00", nullptr },
        { "Dec-31-9999 23:59:59", "9999-12-31 23:59:59" },
        { "Dec-31-9999 24:00:00", nullptr },
        { "Jan-01-10000 00:00:00", nullptr },
        { "Jan-01--1 00:00:00", "2000-01-01 00:00:00" }, // the year piece is empty
        // Shape failures.
        { "(Info not found)", nullptr },
        { "", nullptr },
        { "Jan-15-0", nullptr },
        { "Jan-15 18:30:00", nullptr },
        { "Jan-15-07 18:30", nullptr },
        { "Jan-15-07 1830:00", nullptr },
    };
    for (const Case& c : cases)
        check(readItemEndDate, c);
}

TEST(DateReaders, SiteDate)
{
    const Case cases[] = {
        { "January 15 2007 10:30:05", "2007-01-15 10:30:05" },
        { "September 3 2007 07:05:00", "2007-09-03 07:05:00" },
        { "december 31 99 23:59:59", "1999-12-31 23:59:59" },
        { "Ja 1 2007 00:00:00", "2007-01-01 00:00:00" },
        // Empty pieces count: a double blank makes the day empty (0) and the day the year.
        { "March  15 2007 10:00:00", "2015-02-28 10:00:00" },
        { "January 15 -1 00:00:00", nullptr },
        { "January 15 10:30:05", nullptr },
        { "January-15-2007 10:30:05", nullptr },
        { "", nullptr },
    };
    for (const Case& c : cases)
        check(readSiteDate, c);
}

// The site's clock reading is kept as it is, with no zone conversion; a reading the local clock
// skips when it springs forward is moved forward by the gap instead of becoming invalid.
TEST(DateReaders, LocalClockChanges)
{
    const ScopedZone zone("Europe/Berlin");
    check(readItemEndDate, { "Jul-01-07 12:00:00", "2007-07-01 12:00:00" });
    check(readItemEndDate, { "Oct-28-07 02:30:00", "2007-10-28 02:30:00" });

    const auto skipped = readItemEndDate(QStringLiteral("Mar-25-07 02:30:00"));
    ASSERT_TRUE(skipped.has_value());
    ASSERT_TRUE(skipped->isValid());
    const QDateTime before(QDate(2007, 3, 25), QTime(1, 30), Qt::LocalTime);
    EXPECT_EQ(before.secsTo(*skipped), 3600);
    EXPECT_EQ(skipped->time(), QTime(3, 30));
}
