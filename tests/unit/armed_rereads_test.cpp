// When an armed row's item page is read again as its end nears, on a fake
// monotonic clock.
#include "bidding/ArmedRereads.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::FakeClock;

TEST(ArmedRereads, MarksAreThirtyTenAndFourMinutesAndHalfAMinuteBeforeTheRun)
{
    const struct {
        double threshold;
        QList<qint64> marks;
    } cases[] = {
        { 210, { 1'800'000, 600'000, 240'000 } }, // lead 1:30: half a minute before the run is the 4 minutes
        { 130, { 1'800'000, 600'000, 240'000, 160'000 } }, // lead 0:10
        { 720, { 1'800'000, 750'000 } }, // lead 10:00: marks after the run's start are left out
        { 1800, { 1'830'000 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArmedRereads::marksMs(c.threshold), c.marks) << c.threshold;
}

// A row read with `atRead` ms left, judged `later` ms after (lead 0:10, run at 130 s).
TEST(ArmedRereads, DueOnceAMarkHasPassedSinceTheLastRead)
{
    const struct {
        const char* name;
        qint64 atRead;
        qint64 later;
        bool due;
    } cases[] = {
        { "nothing passed", 400'000, 100'000, false },
        { "four minutes passed", 400'000, 160'000, true },
        { "a hair before four minutes", 400'000, 159'999, false },
        { "read at the mark itself", 240'000, 10'000, false },
        { "half a minute before the run passed", 200'000, 40'000, true },
        { "thirty minutes passed", 1'900'000, 100'001, true },
        { "between marks for an hour", 1'700'000, 1'000'000, false },
        { "ten minutes passed long ago", 3'600'000, 3'000'000, true },
        { "the run is due: it reads the page itself", 129'000, 1'000, false },
    };
    for (const auto& c : cases) {
        FakeClock clock;
        ArmedRereads rereads(clock);
        const QString item = QStringLiteral("3001");
        rereads.recordRead(item);
        clock.advanceMs(c.later);
        EXPECT_EQ(rereads.due(item, c.atRead - c.later, 130), c.due) << c.name;
    }
}

TEST(ArmedRereads, ARowNeverReadHereOrForgottenIsNotDue)
{
    FakeClock clock;
    ArmedRereads rereads(clock);
    const QString item = QStringLiteral("3001");
    EXPECT_FALSE(rereads.due(item, 200'000, 130));
    rereads.recordRead(item);
    clock.advanceMs(300'000);
    EXPECT_TRUE(rereads.due(item, 200'000, 130));
    rereads.forget(item);
    EXPECT_FALSE(rereads.due(item, 200'000, 130));
}
