#include "clock/OffsetRefinement.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::FakeClock;

namespace {

qint64 wallMs(const FakeClock& clock)
{
    const QDateTime now = clock.localNow();
    return QDateTime(now.date(), now.time(), Qt::UTC).toMSecsSinceEpoch();
}

qint64 floorSecond(qint64 ms)
{
    const qint64 second = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    return second * 1000;
}

// A site whose clock runs offsetMs ahead of the fake local clock (plus jumpMs
// from read jumpAfter on), read every spacingMs; each page is made at
// pageAt (0 = as the request leaves, 1 = as the answer comes) of its round trip.
struct Site {
    qint64 offsetMs = 0;
    int roundTripMs = 2;
    double pageAt = 0.5;
    int jumpAfter = -1;
    qint64 jumpMs = 0;
    int spacingMs = OffsetRefinement::kReadSpacingMs;
};

// Reads until the refinement is done; returns the site's true offset at the end.
qint64 refine(OffsetRefinement& refinement, const Site& site, FakeClock& clock)
{
    qint64 truth = site.offsetMs;
    while (!refinement.done()) {
        if (refinement.reads() == site.jumpAfter)
            truth += site.jumpMs;
        const qint64 sent = wallMs(clock);
        const qint64 made = sent + static_cast<qint64>(site.pageAt * site.roundTripMs);
        clock.advanceMs(site.roundTripMs);
        refinement.addRead(floorSecond(made + truth), sent, wallMs(clock));
        // The next read starts no earlier than this one ends.
        clock.advanceMs(std::max(0, site.spacingMs - site.roundTripMs));
    }
    return truth;
}

} // namespace

TEST(OffsetRefinement, NarrowsToTheSecondChangeWhereverItFalls)
{
    // A change is known to within the time between two reads: round trips
    // longer than the target leave it wider.
    const struct {
        const char* name;
        Site site;
        qint64 startPhaseMs; // where in its second the local clock starts
        bool stopsEarly;
        int restarts;
    } cases[] = {
        { "a change soon after the first read", { 10'805'437 }, 0, true, 0 },
        { "a change just before the first read", { 10'805'437 }, 560, true, 0 },
        { "site behind the local clock", { -10'794'563 }, 250, true, 0 },
        { "whole-second offset", { 7'000 }, 999, true, 0 },
        { "page made as the request leaves", { 3'437, 80, 0.0 }, 100, true, 0 },
        { "page made as the answer comes", { 3'437, 80, 1.0 }, 700, true, 0 },
        { "round trips slower than the spacing", { 3'437, 150, 0.3 }, 400, true, 0 },
        { "round trips slower than the target", { 3'437, 250, 0.5 }, 0, false, 0 },
        { "site clock jumps ahead", { 3'437, 2, 0.5, 2, 5'000 }, 0, true, 1 },
        { "site clock jumps back", { 3'437, 2, 0.5, 1, -61'000 }, 300, true, 1 },
    };
    for (const auto& c : cases) {
        FakeClock clock;
        clock.advanceMs(c.startPhaseMs);
        OffsetRefinement refinement;
        const qint64 truth = refine(refinement, c.site, clock);

        // The page may be made up to half a round trip away from the middle.
        const int skew = c.site.roundTripMs / 2 + 1;
        EXPECT_LE(refinement.lowMs(), truth + skew) << c.name;
        EXPECT_GT(refinement.highMs(), truth - skew) << c.name;
        // Narrow: reads on either side of a change leave the time between them,
        // reads within one second the part of it they did not cover.
        const qint64 gap = std::max(c.site.spacingMs, c.site.roundTripMs);
        EXPECT_LE(refinement.widthMs(), std::max(gap, OffsetRefinement::kTargetWidthMs)) << c.name;
        EXPECT_LE(std::abs(refinement.offsetMs() - truth), refinement.widthMs() / 2 + skew) << c.name;
        if (c.stopsEarly)
            EXPECT_LT(refinement.reads(), OffsetRefinement::kMaxReads) << c.name;
        else
            EXPECT_EQ(refinement.reads(), OffsetRefinement::kMaxReads) << c.name;
        EXPECT_EQ(refinement.restarts(), c.restarts) << c.name;
    }
}

TEST(OffsetRefinement, IntersectsTheBoundsOfEachRead)
{
    OffsetRefinement refinement;
    EXPECT_FALSE(refinement.hasReads());
    EXPECT_FALSE(refinement.done());

    // Second 5 read between 1000 and 1010, stamped 1005: the offset is in [3995, 4995).
    refinement.addRead(5'000, 1'000, 1'010);
    EXPECT_EQ(refinement.lowMs(), 3'995);
    EXPECT_EQ(refinement.highMs(), 4'995);
    EXPECT_FALSE(refinement.done());
    // Still second 5 a little later: only the upper bound moves.
    refinement.addRead(5'000, 1'120, 1'130);
    EXPECT_EQ(refinement.lowMs(), 3'995);
    EXPECT_EQ(refinement.highMs(), 4'875);
    EXPECT_FALSE(refinement.done());
    // Second 6: the change lies between the two last reads.
    refinement.addRead(6'000, 1'240, 1'250);
    EXPECT_EQ(refinement.lowMs(), 4'755);
    EXPECT_EQ(refinement.highMs(), 4'875);
    EXPECT_EQ(refinement.offsetMs(), 4'815);
    EXPECT_TRUE(refinement.done());
    EXPECT_EQ(refinement.restarts(), 0);
}

TEST(OffsetRefinement, ReadsWithinOneSecondNarrowItFromBothEnds)
{
    // No change seen, but eight reads over 840 ms of the same second leave only 160 ms.
    OffsetRefinement refinement;
    for (qint64 at = 0; at <= 840; at += 120) {
        EXPECT_FALSE(refinement.done()) << at;
        refinement.addRead(5'000, at, at);
    }
    EXPECT_EQ(refinement.lowMs(), 5'000);
    EXPECT_EQ(refinement.highMs(), 5'160);
    EXPECT_TRUE(refinement.done());
}

TEST(OffsetRefinement, AnEmptyIntersectionStartsAgainFromTheLatestRead)
{
    OffsetRefinement refinement;
    refinement.addRead(5'000, 1'000, 1'000);
    refinement.addRead(6'000, 1'500, 1'500); // [4500, 5000)
    ASSERT_EQ(refinement.lowMs(), 4'500);
    // Second 9 at 1620 means [7380, 8380): nothing in common with the reads before.
    refinement.addRead(9'000, 1'620, 1'620);
    EXPECT_EQ(refinement.restarts(), 1);
    EXPECT_EQ(refinement.lowMs(), 7'380);
    EXPECT_EQ(refinement.highMs(), 8'380);
    // Bounds that only touch do not meet either: [a, b) and [b, c).
    refinement.addRead(9'000, 620, 620); // [8380, 9380)
    EXPECT_EQ(refinement.restarts(), 2);
    EXPECT_EQ(refinement.lowMs(), 8'380);
}

TEST(OffsetRefinement, StopsAfterItsLastReadEvenWhenNothingNarrows)
{
    // A clock that never moves and a page that never changes teach nothing new.
    for (const int maxReads : { 1, 5, OffsetRefinement::kMaxReads }) {
        OffsetRefinement refinement(maxReads);
        while (!refinement.done())
            refinement.addRead(5'000, 1'000, 1'000);
        EXPECT_EQ(refinement.reads(), maxReads);
        EXPECT_EQ(refinement.widthMs(), 1'000);
        EXPECT_EQ(refinement.offsetMs(), 4'500);
    }
}

TEST(OffsetRefinement, AnAnswerStampedBeforeItsRequestCountsAsInstant)
{
    OffsetRefinement refinement;
    refinement.addRead(5'000, 1'000, 990);
    EXPECT_EQ(refinement.lowMs(), 4'000);
    EXPECT_EQ(refinement.highMs(), 5'000);
}
