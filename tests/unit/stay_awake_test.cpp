// Keeping the computer awake, on a fake clock: the hold follows the armed rows
// whose run starts within the hour and the bid runs under way, and is taken
// and let go once per change; a resume shows as the wall clock running ahead
// of the monotonic one.
#include "bidding/SnipeScheduler.h"
#include "common/DateText.h"
#include "common/ResumeWatch.h"
#include "support/FakeClock.h"
#include "upkeep/StayAwake.h"
#include "watchlist/WatchListModel.h"

#include <QStringList>
#include <cctype>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::FakeClock;

namespace {

const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

// A case's name as a test name: letters and digits, the rest underscores.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Records what the program asked of the login manager.
class RecordingInhibitor final : public SleepInhibitor {
public:
    void hold(const QString& why) override { calls << QStringLiteral("hold: ") + why; }
    void release() override { calls << QStringLiteral("release"); }
    QStringList calls;
};

class StayAwakeTest : public ::testing::Test {
protected:
    StayAwakeTest()
    {
        SnipeScheduler::Hooks hooks;
        hooks.leadSeconds = [this] { return leadSeconds; };
        hooks.siteNow = [this] { return clock.localNow().addSecs(offset); };
        scheduler = std::make_unique<SnipeScheduler>(model, std::move(hooks), kLocale);
    }

    // A row ending `secondsLeft` from site time now.
    void addRow(const QString& mybid, qint64 secondsLeft, const QString& ends = QStringLiteral("1h 5m"))
    {
        const QDateTime end = clock.localNow().addSecs(offset + secondsLeft);
        WatchRow row = WatchRow::added(QString::number(model.rowCount() + 1001));
        row[Column::MyMaxBid] = mybid;
        row[Column::Ends] = ends;
        row[Column::EndTime] = DateText::toCellText(end, kLocale);
        model.appendRow(row);
    }

    // One tick's look, as the program takes it.
    void tick()
    {
        const auto next = scheduler->nextSnipe();
        stayAwake.update(runs, scheduler->armedWithin(StayAwake::kLookAheadSeconds),
            next ? clock.localNow().addMSecs(next->remainingMs) : QDateTime());
    }
    // The hold's reason for a snipe on the auction that ends secondsLeft after
    // now: its bid leaves the lead time and two seconds before that end.
    QString snipeDue(qint64 secondsLeft) const
    {
        const QDateTime bid = clock.localNow().addMSecs(secondsLeft * 1000 - qint64(leadSeconds * 1000) - 2000);
        return QStringLiteral("hold: ") + StayAwake::reasonText(false, bid);
    }

    FakeClock clock;
    WatchListModel model;
    std::unique_ptr<SnipeScheduler> scheduler;
    RecordingInhibitor inhibitor;
    StayAwake stayAwake { inhibitor, [this] { return leadSeconds; } };
    double leadSeconds = 90;
    qint64 offset = 3 * 3600 + 5;
    int runs = 0;
};

// The run starts lead (90 s) + 120 s before the end; the hold begins an hour
// (3,600 s) before that.
const qint64 kRunStartBeforeEnd = 90 + 120;
const qint64 kEdge = 3600 + kRunStartBeforeEnd;

struct DueCase {
    const char* name;
    const char* mybid;
    qint64 secondsLeft;
    const char* ends;
    bool held;
};

const DueCase kDueCases[] = {
    { "snipe whose run starts in 3599 s", "S: 12.00", 3599 + kRunStartBeforeEnd, "1h 5m", true },
    { "snipe whose run starts in exactly an hour", "S: 12.00", 3600 + kRunStartBeforeEnd, "1h 5m", true },
    { "snipe whose run starts in 3601 s", "S: 12.00", 3601 + kRunStartBeforeEnd, "1h 5m", false },
    { "snipe whose run starts in three weeks", "S: 12.00", 21 * 86400, "21d 0h", false },
    { "snipe whose run is overdue", "S: 12.00", 30, "30 secs", true },
    { "watched row ending soon", "W: 0", 300, "5m", false },
    { "bid row ending soon", "B: 12.00", 300, "5m", false },
    { "lower-case s is not a snipe", "s: 12.00", 300, "5m", false },
    { "snipe on an ended auction", "S: 12.00", -10, "Ended", false },
};

void PrintTo(const DueCase& c, std::ostream* os)
{
    *os << c.name;
}

class StayAwakeDue : public StayAwakeTest, public ::testing::WithParamInterface<DueCase> { };

TEST_P(StayAwakeDue, HoldsOnlyForASnipeWhoseRunStartsWithinTheHour)
{
    const DueCase& c = GetParam();
    addRow(QString::fromLatin1(c.mybid), c.secondsLeft, QString::fromLatin1(c.ends));
    tick();
    EXPECT_EQ(stayAwake.holding(), c.held);
    EXPECT_EQ(inhibitor.calls, c.held ? QStringList { snipeDue(c.secondsLeft) } : QStringList {});
}

INSTANTIATE_TEST_SUITE_P(Rows, StayAwakeDue, ::testing::ValuesIn(kDueCases), caseName<DueCase>);

TEST_F(StayAwakeTest, TakesTheHoldAsTheHourApproachesAndLetsGoWhenTheRowIsWatchedAgain)
{
    addRow(QStringLiteral("S: 12.00"), kEdge + 60);
    tick();
    EXPECT_TRUE(inhibitor.calls.isEmpty());
    // A minute later the run is due within the hour; later ticks take nothing more.
    clock.advanceMs(61'000);
    const QString due = snipeDue(kEdge - 1);
    tick();
    clock.advanceMs(2000);
    tick();
    EXPECT_EQ(inhibitor.calls, QStringList { due });
    model.setCell(1, Column::MyMaxBid, QStringLiteral("W: 12.00"));
    tick();
    tick();
    EXPECT_EQ(inhibitor.calls, (QStringList { due, QStringLiteral("release") }));
    EXPECT_FALSE(stayAwake.holding());
}

TEST_F(StayAwakeTest, HoldsDuringABidRunAndLetsGoWhenItEnds)
{
    // A bid now: no armed row, only the run.
    addRow(QStringLiteral("B: 12.00"), 600);
    runs = 1;
    tick();
    EXPECT_TRUE(stayAwake.holding());
    // The run's end leaves the row ended: nothing is due any more.
    runs = 0;
    model.setCell(1, Column::MyMaxBid, QStringLiteral("E: 12.00"));
    tick();
    EXPECT_EQ(inhibitor.calls, (QStringList { QStringLiteral("hold: A bid is under way"), QStringLiteral("release") }));
}

// The reason says when the first snipe bids; a snipe armed to bid earlier
// takes the hold anew with its own time, and a run under way says so.
TEST_F(StayAwakeTest, TheReasonFollowsWhatIsDue)
{
    addRow(QStringLiteral("S: 12.00"), 1800);
    tick();
    ASSERT_EQ(inhibitor.calls, QStringList { snipeDue(1800) });
    EXPECT_EQ(stayAwake.reason(), snipeDue(1800).mid(6));
    addRow(QStringLiteral("S: 20.00"), 900);
    tick();
    tick();
    EXPECT_EQ(inhibitor.calls, (QStringList { snipeDue(1800), snipeDue(900) }));
    runs = 1;
    tick();
    EXPECT_EQ(inhibitor.calls.value(2), QStringLiteral("hold: A bid is under way"));
    EXPECT_EQ(inhibitor.calls.size(), 3);
}

TEST(StayAwakeReason, TellsTheMinuteInTheLocalesShortTime)
{
    const QDateTime at(QDate(2026, 12, 17), QTime(12, 4, 31));
    const QDateTime evening(QDate(2026, 12, 17), QTime(18, 30, 5));
    EXPECT_EQ(StayAwake::reasonText(true, at), QStringLiteral("A bid is under way"));
    EXPECT_EQ(StayAwake::reasonText(false, {}), QStringLiteral("A snipe is due"));
    const QLocale kept;
    const struct {
        QLocale locale;
        const char* noon;
        const char* evening;
    } cases[] = {
        { QLocale::c(), "A snipe is due at 12:04", "A snipe is due at 18:30" },
        { QLocale(QLocale::German, QLocale::Germany), "A snipe is due at 12:04", "A snipe is due at 18:30" },
        { QLocale(QLocale::English, QLocale::UnitedStates), "A snipe is due at 12:04\u202fPM",
            "A snipe is due at 6:30\u202fPM" },
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        const QString noon = StayAwake::reasonText(false, at);
        // Some locale data put a plain blank before the day half.
        EXPECT_EQ(QString(noon).replace(QChar(0x202f), QLatin1Char(' ')),
            QString::fromUtf8(c.noon).replace(QChar(0x202f), QLatin1Char(' ')))
            << qPrintable(c.locale.name());
        EXPECT_EQ(StayAwake::reasonText(false, evening).replace(QChar(0x202f), QLatin1Char(' ')),
            QString::fromUtf8(c.evening).replace(QChar(0x202f), QLatin1Char(' ')))
            << qPrintable(c.locale.name());
    }
    QLocale::setDefault(kept);
}

TEST_F(StayAwakeTest, TheLeadTimeMovesTheStartOfTheHold)
{
    addRow(QStringLiteral("S: 12.00"), kEdge + 600);
    tick();
    EXPECT_FALSE(stayAwake.holding());
    // Ten more minutes of lead time start the run ten minutes earlier.
    leadSeconds += 600;
    tick();
    EXPECT_TRUE(stayAwake.holding());
}

struct ResumeCase {
    const char* name;
    qint64 tickMs; // both clocks move by this much
    qint64 wallJumpMs; // the wall clock alone moves by this much more
    bool resumed;
};

const ResumeCase kResumeCases[] = {
    { "an ordinary tick", 2000, 0, false },
    { "a tick held up by a long page wait", 40'000, 0, false },
    { "drift of 3 s", 2000, 3000, false },
    { "the wall clock set back 3 s", 2000, -3000, false },
    { "a night's sleep", 2000, 8 * 3600 * 1000LL, true },
    { "a suspend of 6 s", 2000, 6000, true },
    { "the wall clock set back", 2000, -60'000, true },
};

void PrintTo(const ResumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResumeWatchCases : public ::testing::TestWithParam<ResumeCase> { };

TEST_P(ResumeWatchCases, SeesTheWallClockRunAwayFromTheMonotonicClock)
{
    const ResumeCase& c = GetParam();
    FakeClock clock;
    ResumeWatch watch(clock);
    clock.advanceMs(2000);
    EXPECT_FALSE(watch.resumedSinceLastLook());
    clock.advanceMs(c.tickMs);
    clock.stepWallClock(c.wallJumpMs);
    EXPECT_EQ(watch.resumedSinceLastLook(), c.resumed);
    // Each jump is told once: the next ordinary tick is ordinary again.
    clock.advanceMs(2000);
    EXPECT_FALSE(watch.resumedSinceLastLook());
}

INSTANTIATE_TEST_SUITE_P(Ticks, ResumeWatchCases, ::testing::ValuesIn(kResumeCases), caseName<ResumeCase>);

} // namespace
