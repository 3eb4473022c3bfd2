// The item pages' time left against the site clock, on a fake monotonic
// clock: when a row disagrees, when the clock is measured again, when a row
// counts by its page and how far it is from its end then, and that the user
// hears of it once.
#include "bidding/PageTimeLeftCheck.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::FakeClock;

namespace {

const QString kItem = QStringLiteral("110100000001");

} // namespace

// A page that printed "4 mins 34 secs" (274 to 275 s), read at monotonic 0 to
// 1,000 ms (stamped 500), judged `later` ms after that.
TEST(PageTimeLeftCheck, DisagreesWhenTheSiteClockIsOffThePageByMoreThanFiveSeconds)
{
    const struct {
        const char* name;
        qint64 later;
        qint64 siteMsLeft;
        bool disagrees;
    } cases[] = {
        { "the same count", 0, 274'000, false },
        { "four seconds more", 0, 279'999, false },
        { "five seconds past the range", 0, 280'000, true },
        { "five seconds less", 0, 269'000, false },
        { "more than five seconds less", 0, 268'999, true },
        { "time page an hour slow", 0, 274'000 + 3'600'000, true },
        { "time page a day ahead", 0, 274'000 - 86'400'000, true },
        { "a minute later, counted alike", 60'000, 214'500, false },
        { "a minute later, the clock stood still", 60'000, 274'500, true },
    };
    for (const auto& c : cases) {
        FakeClock clock;
        PageTimeLeftCheck check(clock);
        check.recordRead(kItem, QStringLiteral("4 mins 34 secs"), 0, 1000);
        clock.advanceMs(500 + c.later);
        EXPECT_EQ(check.disagrees(kItem, c.siteMsLeft), std::optional<bool>(c.disagrees)) << c.name;
    }
}

// The page's time left less the time since the read: 274,500 ms read at
// 1,000 ms, now 31,000 ms.
TEST(PageTimeLeftCheck, TheTimeSinceTheReadIsTakenOffThePagesTimeLeft)
{
    EXPECT_EQ(msLeftByPage(274'500, 1'000, 31'000), 244'500);
    EXPECT_EQ(msLeftByPage(274'500, 1'000, 1'000), 274'500);
    EXPECT_EQ(msLeftByPage(5'000, 0, 9'000), -4'000);
    EXPECT_EQ(middleMs({ 274, 275 }), 274'500);
    EXPECT_EQ(middleMs({ 3600, 3660 }), 3'630'000);
}

TEST(PageTimeLeftCheck, RowsWithoutAReadingAreNotJudged)
{
    FakeClock clock;
    PageTimeLeftCheck check(clock);
    EXPECT_FALSE(check.disagrees(kItem, 1000));
    check.recordRead(kItem, QStringLiteral("4 mins 34 secs"), 0, 0);
    check.recordRead(kItem, QStringLiteral("Ended"), 0, 0);
    EXPECT_FALSE(check.disagrees(kItem, 1000));
    EXPECT_FALSE(check.look({ { kItem, 1000 } }));
}

// One hour slow: the clock is measured again once; the row still off then
// counts by its page, the user is told once, and a row that agrees again
// counts by the site clock.
TEST(PageTimeLeftCheck, MeasuresAgainThenCountsByThePageAndTellsOnce)
{
    FakeClock clock;
    PageTimeLeftCheck check(clock);
    const QString other = QStringLiteral("110100000002");
    check.recordRead(kItem, QStringLiteral("4 mins 34 secs"), 0, 0);
    check.recordRead(other, QStringLiteral("9 mins 0 secs"), 0, 0);
    clock.advanceMs(2'000);
    const qint64 slow = 3'600'000;

    EXPECT_TRUE(check.look({ { kItem, 272'500 + slow }, { other, 538'500 } }));
    EXPECT_TRUE(check.measuring());
    EXPECT_FALSE(check.look({ { kItem, 272'500 + slow } })) << "one measurement at a time";
    EXPECT_FALSE(check.countedMsLeft(kItem));

    clock.advanceMs(1'000);
    EXPECT_TRUE(check.measured({ { kItem, 271'500 + slow }, { other, 537'500 } }));
    EXPECT_FALSE(check.measuring());
    EXPECT_EQ(check.countedMsLeft(kItem), std::optional<qint64>(271'500));
    EXPECT_FALSE(check.countedMsLeft(other));
    EXPECT_EQ(check.countedRows(), 1);
    clock.advanceMs(10'000);
    EXPECT_EQ(check.countedMsLeft(kItem), std::optional<qint64>(261'500));
    EXPECT_FALSE(check.look({ { kItem, 261'500 + slow } })) << "a row counted by its page asks for nothing more";

    // The other row is read again and disagrees too: measured again, counted, not told again.
    check.recordRead(other, QStringLiteral("8 mins 47 secs"), 13'000, 13'000);
    EXPECT_TRUE(check.look({ { kItem, 261'500 + slow }, { other, 527'500 + slow } }));
    EXPECT_FALSE(check.measured({ { kItem, 261'500 + slow }, { other, 527'500 + slow } }));
    EXPECT_EQ(check.countedMsLeft(other), std::optional<qint64>(527'500));

    // The time page is right again: the rows agree and count by the site clock.
    EXPECT_FALSE(check.look({ { kItem, 261'500 }, { other, 527'500 } }));
    EXPECT_FALSE(check.countedMsLeft(kItem));
    EXPECT_FALSE(check.countedMsLeft(other));
}

// After a suspend the monotonic clock lags: the readings no longer count.
TEST(PageTimeLeftCheck, ASuspendForgetsEveryReading)
{
    FakeClock clock;
    PageTimeLeftCheck check(clock);
    check.recordRead(kItem, QStringLiteral("4 mins 34 secs"), 0, 0);
    ASSERT_TRUE(check.look({ { kItem, 274'500 + 3'600'000 } }));
    ASSERT_TRUE(check.measured({ { kItem, 274'500 + 3'600'000 } }));
    ASSERT_EQ(check.countedMsLeft(kItem), std::optional<qint64>(274'500));
    check.forgetAll();
    EXPECT_FALSE(check.countedMsLeft(kItem));
    EXPECT_FALSE(check.disagrees(kItem, 274'500 + 3'600'000));
    EXPECT_EQ(check.countedRows(), 0);
}
