// When a bid run confirms: the auction's end minus (lead + 2 s) on the site
// clock to the millisecond, held on the monotonic clock; the site's own time
// left read back as a range; and what the item page read at a run's start
// decides.
#include "bidding/BidMoment.h"
#include "bidding/RunStartCheck.h"
#include "bidding/TimeLeftText.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

const QDateTime kSiteEnd(QDate(2007, 1, 15), QTime(10, 30, 0));

TEST(BidMoment, IsTheEndLessLeadAndTwoSecondsToTheMillisecond)
{
    test::FakeClock clock;
    BidMoment moment(clock, 90'000);
    EXPECT_FALSE(moment.anchored());
    // Site time now 10:26:29.600: 210.4 s to the end, the moment 118.4 s away.
    moment.anchorToEnd(kSiteEnd, QDateTime(QDate(2007, 1, 15), QTime(10, 26, 29, 600)));
    EXPECT_EQ(moment.msUntilEnd(), 210'400);
    EXPECT_EQ(moment.msUntilMoment(), 118'400);
    EXPECT_EQ(moment.statusText(), QStringLiteral(" Counting Down: 119"));
    EXPECT_EQ(moment.nextSleepMs(), 500);

    // A step of the wall clock does not move it; the monotonic clock does.
    clock.stepWallClock(3'600'000);
    clock.advanceMs(118'100);
    EXPECT_FALSE(moment.due());
    EXPECT_EQ(moment.nextSleepMs(), 300);
    EXPECT_EQ(moment.statusText(), QStringLiteral(" Counting Down: 1"));
    clock.advanceMs(300);
    EXPECT_TRUE(moment.due());
    EXPECT_FALSE(moment.ended());
    EXPECT_EQ(moment.statusText(), QStringLiteral(" Counting Down: 0"));
    clock.advanceMs(92'000);
    EXPECT_TRUE(moment.ended());
}

TEST(BidMoment, FollowsANewReadingOfTheSiteClockOrTheTimeLeft)
{
    test::FakeClock clock;
    BidMoment moment(clock, 0);
    moment.anchorToEnd(kSiteEnd, kSiteEnd.addSecs(-100));
    EXPECT_EQ(moment.msUntilMoment(), 98'000);
    // The clock was 0.7 s behind: the site is later than we thought.
    moment.anchorToEnd(kSiteEnd, kSiteEnd.addMSecs(-99'300));
    EXPECT_EQ(moment.msUntilMoment(), 97'300);
    moment.anchorToMsLeft(5'000);
    EXPECT_EQ(moment.msUntilMoment(), 3'000);
    EXPECT_EQ(siteMsBetween(kSiteEnd, kSiteEnd.addMSecs(-1'250)), -1'250);
}

TEST(BidMoment, AimsTheSendByTheSmallestOfTheLatestTransits)
{
    test::FakeClock clock;
    BidMoment moment(clock, 0);
    moment.anchorToMsLeft(12'000); // the moment 10 s away
    EXPECT_EQ(moment.aimLeadMs(), 0);
    EXPECT_EQ(moment.msUntilSend(), 10'000);

    struct Case {
        qint64 transit;
        qint64 lead; // after it is noted
    } const cases[] = {
        { 30, 30 },
        { 45, 30 }, // a slow trip does not pull the send earlier than a fast one allows
        { -5, 30 }, // no measurement
        { 20, 20 },
        { 40, 20 },
        { 90, 20 },
        { 70, 40 }, // the 20 ms trip is no longer among the latest three
        { 2'000, 50 }, // however slow the way, at most 50 ms early
        { 3'000, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transit);
        moment.noteTransit(c.transit);
        EXPECT_EQ(moment.aimLeadMs(), c.lead);
        EXPECT_EQ(moment.msUntilSend(), moment.msUntilMoment() - c.lead);
        // The send always comes before the end.
        EXPECT_LT(moment.msUntilSend(), moment.msUntilEnd());
    }
    moment.forgetTransits();
    EXPECT_EQ(moment.msUntilSend(), moment.msUntilMoment());
}

TEST(BidMoment, TheCountdownTextChangesOnceASecond)
{
    test::FakeClock clock;
    BidMoment moment(clock, 0);
    moment.anchorToMsLeft(2'000 + 3'250); // the moment 3.25 s away
    struct Case {
        qint64 advance;
        const char* text;
        qint64 untilChange;
    } const cases[] = {
        { 0, " Counting Down: 4", 250 },
        { 249, " Counting Down: 4", 1 },
        { 1, " Counting Down: 3", 1'000 },
        { 999, " Counting Down: 3", 1 },
        { 1, " Counting Down: 2", 1'000 },
        { 1'000, " Counting Down: 1", 1'000 },
        { 1'000, " Counting Down: 0", 0 },
        { 5'000, " Counting Down: 0", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clock.advanceMs(c.advance);
        EXPECT_EQ(moment.statusText(), QString::fromLatin1(c.text));
        EXPECT_EQ(moment.msUntilTextChanges(), c.untilChange);
    }
}

TEST(TimeLeftText, ReadsTheSitesFormsAsARange)
{
    struct Case {
        const char* text;
        std::optional<std::pair<qint64, qint64>> range;
    } const cases[] = {
        { "0 secs", std::pair<qint64, qint64> { 0, 1 } },
        { "1 sec", std::pair<qint64, qint64> { 1, 2 } },
        { "3 mins 12 secs", std::pair<qint64, qint64> { 192, 193 } },
        { "1 hour 0 mins", std::pair<qint64, qint64> { 3600, 3660 } },
        { "1 day 2 hours", std::pair<qint64, qint64> { 93600, 97200 } },
        { "  45 MINS   10 secs ", std::pair<qint64, qint64> { 2710, 2711 } },
        { "Ended", std::nullopt },
        { "", std::nullopt },
        { "3 mins 12", std::nullopt },
        { "secs 3", std::nullopt },
        { "-5 secs", std::nullopt },
        { "3 secs 2 mins", std::nullopt },
        { "2 mins 3 mins", std::nullopt },
        { "99999999999999999999 days", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TimeLeftRange> read = readTimeLeft(QString::fromLatin1(c.text));
        ASSERT_EQ(read.has_value(), c.range.has_value());
        if (read) {
            EXPECT_EQ(read->fromSeconds, c.range->first);
            EXPECT_EQ(read->toSeconds, c.range->second);
        }
    }
}

TEST(RunStartCheck, DecidesFromTheItemPageRead)
{
    using Kind = RunStartVerdict::Kind;
    const QDateTime now = kSiteEnd.addSecs(-200); // 200 s left on the site clock
    struct Case {
        const char* name;
        const char* timeLeft;
        std::optional<QDateTime> pageEnd;
        bool sniping;
        Kind kind;
        std::optional<QDateTime> end;
    } const cases[] = {
        { "agrees", "3 mins 20 secs", kSiteEnd, true, Kind::Go, kSiteEnd },
        { "within the slack", "3 mins 24 secs", kSiteEnd, true, Kind::Go, kSiteEnd },
        { "ended page", "Ended", kSiteEnd, true, Kind::Ended, std::nullopt },
        { "end moved earlier", "1 min 40 secs", kSiteEnd.addSecs(-100), true, Kind::Go, kSiteEnd.addSecs(-100) },
        { "end moved later", "13 mins 20 secs", kSiteEnd.addSecs(600), true, Kind::NotYetDue, kSiteEnd.addSecs(600) },
        { "bid now far away", "13 mins 20 secs", kSiteEnd.addSecs(600), false, Kind::Go, kSiteEnd.addSecs(600) },
        { "clock a day off", "3 mins 20 secs", kSiteEnd.addDays(1), true, Kind::ClockDisagrees, kSiteEnd.addDays(1) },
        { "page time left off", "10 secs", kSiteEnd, true, Kind::ClockDisagrees, kSiteEnd },
        { "no end on the page: the row's", "3 mins 20 secs", std::nullopt, true, Kind::Go, kSiteEnd.addSecs(-1) },
        { "end passed on the site clock", "0 secs", kSiteEnd.addSecs(-201), true, Kind::Ended, std::nullopt },
        { "unreadable time left", "soon", kSiteEnd, true, Kind::Go, kSiteEnd },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunStartFacts facts;
        facts.pageTimeLeft = QString::fromLatin1(c.timeLeft);
        facts.pageEnd = c.pageEnd;
        facts.rowEnd = kSiteEnd.addSecs(-1);
        facts.siteNow = now;
        facts.sniping = c.sniping;
        facts.thresholdSeconds = 210;
        const RunStartVerdict verdict = RunStartCheck::check(facts);
        EXPECT_EQ(int(verdict.kind), int(c.kind));
        if (c.end) {
            EXPECT_EQ(verdict.end, c.end);
        }
    }

    RunStartFacts unknown;
    unknown.pageTimeLeft = QStringLiteral("2 mins 0 secs");
    unknown.siteNow = now;
    const RunStartVerdict verdict = RunStartCheck::check(unknown);
    EXPECT_EQ(int(verdict.kind), int(Kind::Unknown));
    EXPECT_EQ(verdict.pageMsLeft, 120'500);
}

} // namespace
