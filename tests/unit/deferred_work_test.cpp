/*
 * Tests DeferredWork, a queue whose posted steps run later from the event loop, one at a time and
 * in the order posted. A step posted under a name is queued once while that name still waits, and
 * it can be queued again after it has run. A step that waits in a nested event loop keeps timers
 * running, but the next step does not start until it returns. Once Lifecycle::beginEnding is
 * called, no further steps run and none stay queued.
 */
#include "common/DeferredWork.h"
#include "common/Lifecycle.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Runs the event loop until done() holds (bounded, so a fault fails instead of hanging).
template <typename Done> void runUntil(Done done)
{
    // Polls done() every millisecond and quits after 5 s in any case. A fault then shows up as a
    // failed expectation instead of a hang.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(DeferredWork, StepsRunAfterTheHandlerReturnsInTheOrderQueued)
{
    DeferredWork work;
    QStringList ran;
    // A timer's handler queues three steps and goes on with its own work.
    QTimer::singleShot(0, [&] {
        // These steps are posted from inside a timer handler. None of them runs before the handler
        // returns.
        work.post([&] { ran << QStringLiteral("read row"); });
        work.post([&] { ran << QStringLiteral("bid run"); });
        work.post([&] { ran << QStringLiteral("sign-in"); });
        ran << QStringLiteral("handler returns");
    });
    runUntil([&] { return ran.size() == 4; });
    EXPECT_EQ(ran,
        QStringList({ QStringLiteral("handler returns"), QStringLiteral("read row"), QStringLiteral("bid run"),
            QStringLiteral("sign-in") }));
    // Once all steps have run, the queue is empty and reports no step running.
    EXPECT_EQ(work.waitingCount(), 0);
    EXPECT_FALSE(work.running());
}

TEST(DeferredWork, ANamedStepIsQueuedOnceWhileItWaits)
{
    DeferredWork work;
    int reads = 0;
    int others = 0;
    for (int i = 0; i < 3; ++i) {
        // The three named posts collapse into one, while the three unnamed posts each stay, so 4
        // steps wait.
        work.post(QStringLiteral("read"), [&] { ++reads; });
        work.post([&] { ++others; });
    }
    EXPECT_TRUE(work.isWaiting(QStringLiteral("read")));
    EXPECT_EQ(work.waitingCount(), 4);
    runUntil([&] { return work.waitingCount() == 0 && !work.running(); });
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(others, 3);
    // Once it has run, the same name is queued again.
    work.post(QStringLiteral("read"), [&] { ++reads; });
    runUntil([&] { return reads == 2; });
    EXPECT_EQ(reads, 2);
}

TEST(DeferredWork, AWaitingStepKeepsTimersGoingAndHoldsBackTheNext)
{
    DeferredWork work;
    QTimer tick;
    tick.setInterval(5);
    int ticks = 0;
    int ticksWhileWaiting = 0;
    bool firstDone = false;
    bool secondStartedEarly = false;
    bool secondDone = false;
    bool postedDuringWaitRan = false;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start();

    // The first step waits 100 ms in a nested loop. With a 5 ms timer, about 20 ticks fall in that
    // time, and the test asks only for more than 2.
    work.post([&] {
        // A download that waits in a nested loop for 100 ms.
        const int before = ticks;
        // Posted during the wait, this step records whether the second step has already run. It is
        // true only if the steps posted earlier went first.
        work.post([&] { postedDuringWaitRan = secondDone; });
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
        ticksWhileWaiting = ticks - before;
        firstDone = true;
    });
    work.post([&] {
        // If this step ran inside the first step's nested loop, firstDone would still be false.
        secondStartedEarly = !firstDone;
        secondDone = true;
    });
    runUntil([&] { return postedDuringWaitRan; });
    EXPECT_GT(ticksWhileWaiting, 2) << "the timer stopped while the step waited";
    EXPECT_FALSE(secondStartedEarly);
    EXPECT_TRUE(postedDuringWaitRan) << "a step queued during the wait runs after the ones before it";
}

TEST(DeferredWork, NothingRunsOnceTheProgramIsEnding)
{
    DeferredWork work;
    int ran = 0;
    // The first step begins the ending, so the step already queued behind it must not run.
    work.post([&] {
        ++ran;
        Lifecycle::beginEnding();
    });
    work.post([&] { ++ran; });
    runUntil([&] { return !work.running() && work.waitingCount() == 0; });
    work.post([&] { ++ran; });
    // Gives the step posted after the ending a chance to run if the queue were still accepting
    // work.
    QCoreApplication::processEvents();
    // Lifecycle is shared by the whole process, so the ending is undone before other tests run.
    Lifecycle::resetForTests();
    EXPECT_EQ(ran, 1);
    // Steps posted once the program is ending are dropped, not kept waiting.
    EXPECT_EQ(work.waitingCount(), 0);
}
