// The moment of a snipe's confirmation and the countdown shown while waiting,
// driven by a hand-set clock.
#include "bidding/BidCountdown.h"
#include "bidding/BrowserTexts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace quillet;

namespace {

// A clock the test moves by hand. The monotonic reading starts at 5,000,000 ms and advance adds to
// it. The local time is a base time plus that same count, so advance moves both clocks while
// stepWallClock moves only the base.
class HandClock final : public Clock {
public:
    QDateTime localNow() const override { return m_local.addMSecs(m_ms); }
    qint64 monotonicMs() const override { return m_ms; }
    void advance(qint64 ms) { m_ms += ms; }
    // A wall-clock step (the user or NTP sets the time): the monotonic clock does not move.
    void stepWallClock(qint64 seconds) { m_local = m_local.addSecs(seconds); }

private:
    QDateTime m_local = QDateTime(QDate(2007, 1, 15), QTime(10, 0));
    qint64 m_ms = 5'000'000;
};

} // namespace

// The moment is 118 s after construction, less the lateness. The lateness is held to 0 through 30
// s, and NaN counts as 0. So 1.5 gives 116,500 ms, and 45 gives 88,000 ms, the same as 30.
TEST(BidCountdown, MomentIs118SecondsLessTheLatenessAfterTheStart)
{
    struct Case {
        float late;
        qint64 afterMs;
    };
    const Case cases[] = {
        { 0.0f, 118'000 },
        { 30.0f, 88'000 },
        { 1.5f, 116'500 },
        { 0.25f, 117'750 },
        { 12.0f, 106'000 },
        // Outside the range the scheduler allows: held to it rather than moving the bid.
        { -4.0f, 118'000 },
        { 45.0f, 88'000 },
        { std::numeric_limits<float>::quiet_NaN(), 118'000 },
    };
    for (const Case& c : cases) {
        HandClock clock;
        const qint64 start = clock.monotonicMs();
        const BidCountdown countdown(clock, c.late);
        EXPECT_EQ(countdown.bidMomentMs() - start, c.afterMs) << c.late;
        clock.advance(c.afterMs - 1);
        EXPECT_FALSE(countdown.due()) << c.late;
        EXPECT_EQ(countdown.msUntilBid(), 1);
        EXPECT_EQ(countdown.nextSleepMs(), 1) << "the last sleep ends exactly at the moment";
        // The boundary is checked from both sides: due turns true exactly at the moment, and from
        // then on the sleep asked for is 0.
        clock.advance(1);
        EXPECT_TRUE(countdown.due()) << c.late;
        EXPECT_EQ(countdown.nextSleepMs(), 0);
    }
}

// With lateness 0.3 the moment is 117,700 ms after the start. After 40,123 ms have passed, 77,577
// ms remain: 155 sleeps of 500 ms and a last one of 77 ms, 156 in all.
TEST(BidCountdown, SleepsInHalfSecondsAndLandsOnTheMoment)
{
    HandClock clock;
    const BidCountdown countdown(clock, 0.3f);
    clock.advance(40'123); // page loads took this long
    int sleeps = 0;
    while (!countdown.due()) {
        const qint64 sleep = countdown.nextSleepMs();
        ASSERT_GT(sleep, 0);
        ASSERT_LE(sleep, 500);
        clock.advance(sleep);
        ++sleeps;
    }
    EXPECT_EQ(clock.monotonicMs(), countdown.bidMomentMs()) << "not one millisecond late";
    EXPECT_EQ(sleeps, 156); // 77 577 ms in steps of 500
}

// Only the monotonic clock counts. After 10 s the moment is still 108,000 ms away although the
// wall clock was set back an hour, and setting it two hours forward does not make the bid due.
TEST(BidCountdown, WallClockStepsDoNotMoveTheMoment)
{
    HandClock clock;
    const BidCountdown countdown(clock, 0);
    const qint64 moment = countdown.bidMomentMs();
    clock.advance(10'000);
    clock.stepWallClock(-3600);
    EXPECT_EQ(countdown.bidMomentMs(), moment);
    EXPECT_EQ(countdown.msUntilBid(), 108'000);
    clock.stepWallClock(7200);
    EXPECT_FALSE(countdown.due());
}

// The number shown is 118, less the whole seconds elapsed, less the lateness. So 31,500 ms counts
// as 31 s and gives 87; lateness 1.5 after 30 s gives 86.5; lateness 30 after 87,600 ms gives 1.
TEST(BidCountdown, ShownNumberCountsWholeSecondsLessTheLateness)
{
    struct Case {
        float late;
        qint64 elapsedMs;
        const char* text;
    };
    const Case cases[] = {
        { 0.0f, 0, " Counting Down: 118" },
        { 0.0f, 999, " Counting Down: 118" },
        { 0.0f, 31'000, " Counting Down: 87" },
        { 0.0f, 31'500, " Counting Down: 87" },
        { 1.5f, 30'000, " Counting Down: 86.5" },
        { 0.3f, 0, " Counting Down: 117.7" },
        { 30.0f, 87'600, " Counting Down: 1" },
        { 2.0f, 116'000, " Counting Down: 0" },
    };
    for (const Case& c : cases) {
        HandClock clock;
        const BidCountdown countdown(clock, c.late);
        clock.advance(c.elapsedMs);
        EXPECT_EQ(countdown.statusText(), QString::fromLatin1(c.text)) << c.late << " " << c.elapsedMs;
    }
}

// Numbers are written without trailing zeros, and negative zero is written as 0.
TEST(BidCountdown, PlainNumberText)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 87.0f, "87" },
        { 86.5f, "86.5" },
        { 0.0f, "0" },
        { -0.0f, "0" },
        { 117.7f, "117.7" },
        { 0.25f, "0.25" },
        { -0.5f, "-0.5" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainNumberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

// Seconds are shown with two decimals, rounded half up from milliseconds, with no digit before the
// point under one second. So 5 ms gives .01, 4 ms gives .00, 999 ms gives 1.00, and 12,345 ms
// gives 12.35.
TEST(BrowserTexts, ElapsedText)
{
    struct Case {
        qint64 ms;
        const char* text;
    };
    const Case cases[] = {
        { 2500, "Elapsed: 2.50 seconds" },
        { 250, "Elapsed: .25 seconds" },
        { 0, "Elapsed: .00 seconds" },
        { 4, "Elapsed: .00 seconds" },
        { 5, "Elapsed: .01 seconds" },
        { 999, "Elapsed: 1.00 seconds" },
        { 12'345, "Elapsed: 12.35 seconds" },
        { 60'010, "Elapsed: 60.01 seconds" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(elapsedText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

// The point is written as x,y, then a space and the number. With no number the text ends in the
// space.
TEST(BrowserTexts, PointerText)
{
    EXPECT_EQ(pointerText(QPoint(512, 384), 16777215u), QStringLiteral("512,384 16777215"));
    EXPECT_EQ(pointerText(QPoint(0, 7), 255u), QStringLiteral("0,7 255"));
    EXPECT_EQ(pointerText(QPoint(3, 4), std::nullopt), QStringLiteral("3,4 "));
}
