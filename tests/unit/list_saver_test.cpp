// The list's one way to the store, on a fake clock: a failure is told once with
// its reason, the change stays unsaved and is tried again after half a minute
// until it lands; the next trouble is told anew.
#include "support/FakeClock.h"
#include "watchlist/ListSaver.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::FakeClock;

namespace {

class ListSaverTest : public ::testing::Test {
protected:
    ListSaverTest()
    {
        ListSaver::Hooks hooks;
        hooks.write = [this](QString* reason) {
            ++writes;
            if (!failWith.isEmpty())
                *reason = failWith;
            return failWith.isEmpty();
        };
        hooks.tellFailure = [this](const QString& reason) { told << reason; };
        hooks.troubleOver = [this] { ++over; };
        saver = std::make_unique<ListSaver>(clock, std::move(hooks));
    }

    FakeClock clock;
    QString failWith;
    int writes = 0;
    int over = 0;
    QStringList told;
    std::unique_ptr<ListSaver> saver;
};

} // namespace

TEST_F(ListSaverTest, AGoodSaveTellsNothing)
{
    EXPECT_TRUE(saver->save());
    EXPECT_FALSE(saver->unsaved());
    EXPECT_TRUE(told.isEmpty());
    clock.advanceMs(60'000);
    saver->retryIfDue();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(over, 0);
}

TEST_F(ListSaverTest, AFailureIsToldOnceAndTriedAgainEveryHalfMinuteUntilItLands)
{
    failWith = QStringLiteral("database is locked");
    EXPECT_FALSE(saver->save());
    EXPECT_TRUE(saver->unsaved());
    EXPECT_EQ(saver->reason(), QStringLiteral("database is locked"));
    EXPECT_EQ(told, QStringList { QStringLiteral("database is locked") });

    // Not before 30 s.
    clock.advanceMs(29'999);
    saver->retryIfDue();
    EXPECT_EQ(writes, 1);
    clock.advanceMs(1);
    saver->retryIfDue();
    EXPECT_EQ(writes, 2);

    // A writer's change is tried at once; still failing, nothing more is told.
    failWith = QStringLiteral("No space left on device");
    EXPECT_FALSE(saver->save());
    EXPECT_EQ(writes, 3);
    for (int i = 0; i < 4; ++i) {
        clock.advanceMs(30'000);
        saver->retryIfDue();
    }
    EXPECT_EQ(writes, 7);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(saver->reason(), QStringLiteral("No space left on device"));
    EXPECT_EQ(over, 0);

    // Space again: the next retry lands, the trouble is over, the tries stop.
    failWith.clear();
    clock.advanceMs(30'000);
    saver->retryIfDue();
    EXPECT_EQ(writes, 8);
    EXPECT_FALSE(saver->unsaved());
    EXPECT_EQ(saver->reason(), QString());
    EXPECT_EQ(over, 1);
    clock.advanceMs(90'000);
    saver->retryIfDue();
    EXPECT_EQ(writes, 8);

    // A new trouble is a new message.
    failWith = QStringLiteral("database is locked");
    EXPECT_FALSE(saver->save());
    EXPECT_EQ(told.size(), 2);
}
