#include "retrieval/RetrySchedule.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

TEST(RetrySchedule, PausesDoubleUpToTheCeiling)
{
    struct Case {
        qint64 ceilingMs;
        QList<qint64> pauses; // after the 1st, 2nd ... failure in a row
    };
    const Case cases[] = {
        { 300'000, { 2'000, 4'000, 8'000, 16'000, 32'000, 64'000, 128'000, 256'000, 300'000, 300'000 } },
        { 30'000, { 2'000, 4'000, 8'000, 16'000, 30'000, 30'000 } }, // "30 Sec"
        { 3'600'000, { 2'000, 4'000, 8'000, 16'000, 32'000, 64'000, 128'000, 256'000, 300'000 } }, // never over 5 min
        { 0, { 2'000, 2'000 } }, // a ceiling under the first pause leaves the first pause
    };
    for (const Case& c : cases) {
        for (int failures = 1; failures <= c.pauses.size(); ++failures)
            EXPECT_EQ(RetrySchedule::pauseAfter(failures, c.ceilingMs), c.pauses[failures - 1])
                << "ceiling " << c.ceilingMs << ", failure " << failures;
    }
}

TEST(RetrySchedule, ARowIsDueOnlyOnceItsPauseHasRunOut)
{
    FakeClock clock;
    RetrySchedule retries(clock);
    const QString bad = QStringLiteral("1001");
    const QString good = QStringLiteral("1002");
    EXPECT_TRUE(retries.due(bad)) << "a row that never failed is due";

    retries.failed(bad);
    EXPECT_FALSE(retries.due(bad));
    EXPECT_TRUE(retries.due(good)) << "one row's pause holds back no other row";
    // A tick up to kEarlyMs before the end of the pause counts as on time.
    const qint64 early = RetrySchedule::kEarlyMs;
    clock.advanceMs(2'000 - early - 1);
    EXPECT_FALSE(retries.due(bad));
    clock.advanceMs(1);
    EXPECT_TRUE(retries.due(bad));

    retries.failed(bad);
    EXPECT_EQ(retries.pauseMs(bad), 4'000);
    clock.advanceMs(4'000 - early - 1);
    EXPECT_FALSE(retries.due(bad));
    clock.advanceMs(1);
    EXPECT_TRUE(retries.due(bad));

    retries.succeeded(bad);
    EXPECT_EQ(retries.failures(bad), 0);
    retries.failed(bad);
    EXPECT_EQ(retries.pauseMs(bad), 2'000) << "a success starts the pauses again";
}

TEST(RetrySchedule, RetriesOfAPermanentlyFailingRowThinOut)
{
    // Tries in the first minute when the row is read as soon as it is due.
    FakeClock clock;
    RetrySchedule retries(clock);
    retries.setCeilingMs(retryCeilingForTicks(10)); // "5 Min"
    const QString bad = QStringLiteral("9");
    int tries = 0;
    for (qint64 ms = 0; ms < 60'000; ms += 2'000) {
        if (retries.due(bad)) {
            ++tries;
            // The page fails a moment after it was asked for.
            clock.advanceMs(30);
            retries.failed(bad);
            clock.advanceMs(2'000 - 30);
        } else {
            clock.advanceMs(2'000);
        }
    }
    EXPECT_EQ(tries, 5); // at 0, 2, 6, 14 and 30 s, instead of 30 times
}

TEST(RetrySchedule, CeilingFollowsTheAutoUpdateInterval)
{
    const struct {
        float ticks;
        qint64 ceilingMs;
    } cases[] = { { 1, 30'000 }, { 2, 60'000 }, { 10, 300'000 }, { 120, 300'000 }, { 0, 2'000 } };
    for (const auto& c : cases)
        EXPECT_EQ(retryCeilingForTicks(c.ticks), c.ceilingMs) << c.ticks;
}
