// The two-second beat on a fake clock: every beat runs its steps once, in
// their order, with the clock read once; a hold after a jump of the wall
// clock leaves out the snipe check alone.
#include "clock/Heartbeat.h"
#include "support/FakeClock.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::FakeClock;

namespace {

// Writes down each step with the time it was given.
class RecordedSteps final : public Heartbeat::Steps {
public:
    // The hold is logged even when it answers false, so the log shows it was asked on every beat;
    // mayRun alone decides the answer.
    bool snipesMayRun() override
    {
        log << QStringLiteral("hold");
        return mayRun;
    }
    void showClock(const QDateTime& localNow) override { log << QStringLiteral("clock ") + hms(localNow); }
    void checkSnipes() override { log << QStringLiteral("snipes"); }
    // Site time is the local time it is given, moved by siteAheadSeconds: with 90, the clock shows
    // 12:00:00 while time left and final reads get 12:01:30.
    QDateTime siteNow(const QDateTime& localNow) override
    {
        log << QStringLiteral("site time");
        return localNow.addSecs(siteAheadSeconds);
    }
    void showTimeLeft(const QDateTime& siteNow) override { log << QStringLiteral("time left ") + hms(siteNow); }
    void showNextSnipe() override { log << QStringLiteral("tray tip"); }
    void keepAwake() override { log << QStringLiteral("stay awake"); }
    void warmUpBrowser() override { log << QStringLiteral("warm-up"); }
    void markFinalReads(const QDateTime& siteNow) override { log << QStringLiteral("final reads ") + hms(siteNow); }
    void readPendingRow() override { log << QStringLiteral("pending read"); }

    // Whole seconds are enough, because every time these tests reach is a whole number of seconds
    // after 12:00:00.
    static QString hms(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

    QStringList log;
    bool mayRun = true;
    int siteAheadSeconds = 0;
};

TEST(Heartbeat, RunsEveryStepOnceInOrderWithTheClockReadOnce)
{
    FakeClock clock;
    RecordedSteps steps;
    steps.siteAheadSeconds = 90;
    Heartbeat heart(clock, steps);

    heart.beat();

    // Ten steps come in a fixed order: the snipe check sits between the clock and site time. Time
    // left and final reads both get the shifted site time, and site time appears once, so it is
    // worked out once per beat and handed on.
    EXPECT_EQ(steps.log,
        QStringList({ QStringLiteral("hold"), QStringLiteral("clock 12:00:00"), QStringLiteral("snipes"),
            QStringLiteral("site time"), QStringLiteral("time left 12:01:30"), QStringLiteral("tray tip"),
            QStringLiteral("stay awake"), QStringLiteral("warm-up"), QStringLiteral("final reads 12:01:30"),
            QStringLiteral("pending read") }));
}

TEST(Heartbeat, EachBeatReadsTheClockAnew)
{
    FakeClock clock;
    RecordedSteps steps;
    Heartbeat heart(clock, steps);

    heart.beat();
    clock.advanceMs(2000);
    heart.beat();
    clock.stepWallClock(3'600'000); // a resume: the wall clock jumps an hour
    heart.beat();

    // Three beats of ten steps give 30 entries. The third beat adds the hour jump to the 2000 ms
    // already advanced, giving 13:00:02, and the snipe check still runs on every beat because
    // mayRun stays true.
    EXPECT_EQ(steps.log.size(), 30);
    EXPECT_EQ(steps.log.filter(QStringLiteral("clock ")),
        QStringList(
            { QStringLiteral("clock 12:00:00"), QStringLiteral("clock 12:00:02"), QStringLiteral("clock 13:00:02") }));
    EXPECT_EQ(steps.log.count(QStringLiteral("snipes")), 3);
}

TEST(Heartbeat, AHoldLeavesOutTheSnipeCheckAndNothingElse)
{
    FakeClock clock;
    RecordedSteps steps;
    steps.mayRun = false;
    Heartbeat heart(clock, steps);

    heart.beat();

    // With mayRun false the beat has nine entries and only the snipe check is gone; site time
    // equals local time because siteAheadSeconds is 0.
    EXPECT_EQ(steps.log,
        QStringList({ QStringLiteral("hold"), QStringLiteral("clock 12:00:00"), QStringLiteral("site time"),
            QStringLiteral("time left 12:00:00"), QStringLiteral("tray tip"), QStringLiteral("stay awake"),
            QStringLiteral("warm-up"), QStringLiteral("final reads 12:00:00"), QStringLiteral("pending read") }));

    steps.log.clear();
    // Turning the flag back on restores the check on the very next beat, so the hold lasts only
    // while the steps answer false.
    steps.mayRun = true;
    heart.beat();
    EXPECT_EQ(steps.log.count(QStringLiteral("snipes")), 1);
}

} // namespace
