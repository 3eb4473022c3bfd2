// A step of the wall clock on a fake clock whose monotonic side runs steadily:
// the snipe check waits for the site clock's new measurement, so a snipe is
// neither started early nor missed.
#include "bidding/SnipeScheduler.h"
#include "clock/ClockJumpHold.h"
#include "clock/SiteClock.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/EventWait.h"
#include "support/FakeClock.h"
#include "support/LoopbackHttpServer.h"
#include "watchlist/WatchListModel.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// The fake server answers this path, and the site clock reads its time page from here.
constexpr const char* kPath = "/ws/eBayISAPI.dll?EbayTime";
// A fixed US English locale writes the end-time cell and is also the one the scheduler reads it
// with.
const QLocale kLocale(QLocale::English, QLocale::UnitedStates);
// Where the fake clock starts; the site's clock runs with it, to the monotonic millisecond.
const QDateTime kStart(QDate(2007, 1, 15), QTime(12, 0, 0));

// The date is formatted in the C locale, so day and month names are English whatever the system
// locale is.
QByteArray timePageAt(const QDateTime& site)
{
    return "<html><p>The official eBay Time is now:</p><P><b>"
        + QLocale::c().toString(site, QStringLiteral("dddd, MMMM d, yyyy HH:mm:ss")).toLatin1() + " PST</b></P></html>";
}

class ClockJumpHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lifecycle is reached through static calls and is shared by every test, so it is reset
        // before each one.
        Lifecycle::resetForTests();
        ASSERT_TRUE(server.isListening());
        server.route(kPath, [this](const HttpRequest&) {
            // The page reports kStart plus the fake clock's monotonic time. A step of the wall
            // clock therefore never moves the site's time.
            return HttpResponse::page(timePageAt(kStart.addMSecs(clock.monotonicMs())));
        });
        site.setTimeBase(server.url(QString()));
        site.setRefinementReads(0);
        // Each release is counted and then runs the snipe check that the hold postponed.
        QObject::connect(&hold, &ClockJumpHold::released, [this] {
            ++releases;
            scheduler->checkSnipes();
        });

        SnipeScheduler::Hooks hooks;
        hooks.leadSeconds = [] { return 90.0; };
        // Only siteNow and startRun matter here; the other hooks are inert stubs. siteNow applies
        // the site clock's offset to the fake local time.
        hooks.siteNow = [this] { return site.siteNow(clock.localNow()); };
        hooks.resynchronise = [] {};
        hooks.stopAfterWin = [] { return false; };
        hooks.bidRunning = [] { return false; };
        hooks.bidStatus = [] { return QString(); };
        hooks.setBidStatus = [](const QString&) {};
        hooks.setBusy = [](bool) {};
        hooks.startRun = [this](const SnipeStart& start) { starts.append(start); };
        scheduler = std::make_unique<SnipeScheduler>(model, std::move(hooks), kLocale);

        // Armed, ending 40 minutes from now on the site's clock.
        WatchRow row = WatchRow::added(QStringLiteral("3001"), QStringLiteral("Telescope"), QStringLiteral("$5.00"));
        row[Column::MyMaxBid] = QStringLiteral("S: 30.00");
        row[Column::Ends] = QStringLiteral("40 mins 0 secs");
        // The end is 40 minutes after kStart on the site's clock, written the way the scheduler
        // reads cells back in kLocale.
        row[Column::EndTime] = DateText::toCellText(kStart.addSecs(40 * 60), kLocale);
        row[Column::UpdateState] = QStringLiteral("R");
        model.appendRow(row);
    }

    // The two-second tick as the program runs it.
    void tick()
    {
        // tick() returns true when nothing is held, and the check then runs at once. While the
        // hold is on, the check waits for the released signal instead.
        if (hold.tick())
            scheduler->checkSnipes();
    }

    FakeClock clock;
    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer transfer { session };
    SiteClock site { transfer, clock };
    int measurements = 0;
    // The measurement callback counts each call and starts a new synchronisation of the site
    // clock.
    ClockJumpHold hold { clock, site, [this] {
                            ++measurements;
                            site.synchronise();
                        } };
    int releases = 0;
    WatchListModel model;
    QList<SnipeStart> starts;
    std::unique_ptr<SnipeScheduler> scheduler;
};

} // namespace

TEST_F(ClockJumpHoldTest, AWallClockAnHourAheadHoldsTheSnipeCheckUntilTheClockIsMeasuredAgain)
{
    // The first tick sees no jump, so nothing is measured, and a row 40 minutes away is not
    // started.
    tick();
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_EQ(measurements, 0);

    // The wall clock is set an hour ahead between two ticks.
    clock.advanceMs(2'000);
    // Monotonic time moves only 2 s while the wall clock moves an hour ahead. Under the old
    // offset, site time would read about 20 minutes past the row's end.
    clock.stepWallClock(3'600'000);
    tick();
    EXPECT_TRUE(hold.holding());
    EXPECT_EQ(measurements, 1);
    EXPECT_TRUE(starts.isEmpty()) << "checked with the old offset, the row looked overdue";
    ASSERT_TRUE(waitUntil([this] { return releases == 1; }, 20));
    EXPECT_FALSE(hold.holding());
    // The new offset of -3 600 000 ms cancels the hour, because the page still reports kStart plus
    // monotonic time.
    EXPECT_EQ(site.offsetMs(), -3'600'000);
    EXPECT_TRUE(starts.isEmpty());
    clock.advanceMs(2'000);
    tick();
    EXPECT_TRUE(starts.isEmpty());

    // 210 s before the end, the run starts on time.
    clock.advanceMs(40 * 60'000 - 4'000 - 210'000);
    tick();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].item, QStringLiteral("3001"));
    EXPECT_FLOAT_EQ(starts[0].lateSeconds, 0);
    // A snipe start does not call for a new measurement; the only one is still the one the jump
    // caused.
    EXPECT_EQ(measurements, 1);
}

TEST_F(ClockJumpHoldTest, AMeasurementThatDoesNotEndHoldsTheSnipesTenSecondsAtMost)
{
    // The time page never answers, so the measurement started by the jump never finishes.
    server.route(kPath, HttpResponse::hang());
    clock.stepWallClock(-3'600'000);
    tick();
    EXPECT_TRUE(hold.holding());
    // At 9 999 ms the hold is still on. One more millisecond reaches 10 000 ms, and the hold gives
    // up and releases exactly once.
    clock.advanceMs(9'999);
    tick();
    EXPECT_TRUE(hold.holding());
    EXPECT_EQ(releases, 0);
    clock.advanceMs(1);
    tick();
    EXPECT_FALSE(hold.holding());
    EXPECT_EQ(releases, 1);
}

TEST_F(ClockJumpHoldTest, OrdinaryTicksCheckTheSnipesAtOnce)
{
    // With 2 s steps and no wall step, every tick returns true, so snipes are checked at once and
    // nothing is measured.
    for (int i = 0; i < 3; ++i) {
        clock.advanceMs(2'000);
        EXPECT_TRUE(hold.tick()) << i;
    }
    EXPECT_EQ(measurements, 0);
    EXPECT_FALSE(hold.holding());
}
