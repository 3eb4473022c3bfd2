// The snipe scheduler on a fake clock: when an armed row starts its run, with
// what lateness, when the site clock is measured again, and the stop after a win.
#include "bidding/ArmedRereads.h"
#include "bidding/NextSnipeText.h"
#include "bidding/SnipeScheduler.h"
#include "common/Clock.h"
#include "common/DateText.h"
#include "support/FakeClock.h"
#include "watchlist/WatchListModel.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Serves localNow from the public now field, so each test sets or steps the time by assigning it;
// monotonicMs stays at 0.
class FakeClock final : public Clock {
public:
    QDateTime localNow() const override { return now; }
    qint64 monotonicMs() const override { return 0; }
    QDateTime now;
};

const QLocale kLocale(QLocale::English, QLocale::UnitedStates);
// The status text the scheduler writes while a won row holds sniping back; the won-row tests
// compare the status against it.
const QString kWonStop = QString::fromLatin1(SnipeScheduler::kWonStopStatus);

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest()
    {
        // Every test starts at 10:00:00.000 local time; offset then moves the site clock relative
        // to it.
        clock.now = QDateTime(QDate(2007, 1, 15), QTime(10, 0, 0));
        SnipeScheduler::Hooks hooks;
        // Lead in seconds from the two float fields: 1 minute and 30 s give 90. The start
        // threshold in the cases below is this lead plus 120 s.
        hooks.leadSeconds = [this] { return static_cast<double>(leadMinutes) * 60 + static_cast<double>(leadSeconds); };
        // Site time is local time plus offset seconds, so a test can put the site clock hours
        // ahead without changing local time.
        hooks.siteNow = [this] { return clock.now.addSecs(offset); };
        hooks.resynchronise = [this] { ++resyncs; };
        hooks.stopAfterWin = [this] { return stopAfterWin; };
        hooks.bidRunning = [this] { return bidRunning; };
        hooks.bidStatus = [this] { return status; };
        // Counts writes as well as storing the text, so a test can tell a rewrite of the same text
        // apart from no write at all.
        hooks.setBidStatus = [this](const QString& text) {
            status = text;
            ++statusWrites;
        };
        hooks.setBusy = [this](bool on) { busy.append(on); };
        hooks.startRun = [this](const SnipeStart& start) { starts.append(start); };
        hooks.saveList = [this] { ++saves; };
        // Stands in for the item-page count. A row listed in byPage gets its ms left from there.
        // Any other row gets nullopt and is counted on the site clock.
        hooks.countedMsLeft = [this](const QString& item) -> std::optional<qint64> {
            if (!byPage.contains(item))
                return std::nullopt;
            return byPage.value(item);
        };
        scheduler = std::make_unique<SnipeScheduler>(model, std::move(hooks), locale);
    }

    // A row ending `secondsLeft` seconds from site time now (whole seconds).
    void addRow(
        const QString& item, const QString& mybid, qint64 secondsLeft, const QString& ends = QStringLiteral("2m 10s"))
    {
        const QDateTime siteNow = clock.now.addSecs(offset);
        // Drops the milliseconds so the end lies exactly secondsLeft whole-second boundaries past
        // site now. At 10:00:00.900 with 210, the end is 10:03:30, which counts as 210.
        const QDateTime wholeSecond = siteNow.addMSecs(-siteNow.time().msec());
        addRowWithEndtime(item, mybid, DateText::toCellText(wholeSecond.addSecs(secondsLeft), locale), ends);
    }

    void addRowWithEndtime(const QString& item, const QString& mybid, const QString& endtime,
        const QString& ends = QStringLiteral("2m 10s"), const QString& color = QStringLiteral("16777215"))
    {
        WatchRow row = WatchRow::added(item, QStringLiteral("Title ") + item, QStringLiteral("$5.00"));
        row[Column::MyMaxBid] = mybid;
        row[Column::Ends] = ends;
        row[Column::EndTime] = endtime;
        // Every row starts in update state R; the reread test checks which rows move from R to P.
        row[Column::UpdateState] = QStringLiteral("R");
        // The colour 16777215 is not read as a won row; 65280 is, as
        // WonItemPresentLooksForAGreenRow shows.
        row[Column::Colour] = color;
        model.appendRow(row);
    }

    // Row numbers start at 1 here: mybid(1) is the first row added.
    QString mybid(int row) const { return model.cell(row, Column::MyMaxBid); }

    QLocale locale = kLocale;
    FakeClock clock;
    WatchListModel model;
    // Floats, so the fractional-lead case can set 9.5 s.
    float leadMinutes = 1;
    float leadSeconds = 30;
    qint32 offset = 0;
    bool stopAfterWin = false;
    bool bidRunning = false;
    QString status;
    int statusWrites = 0;
    int resyncs = 0;
    QList<bool> busy;
    QList<SnipeStart> starts;
    int saves = 0;
    QHash<QString, qint64> byPage; // rows counted by their item page: ms left
    std::unique_ptr<SnipeScheduler> scheduler;
};

// One threshold case: the lead as minutes and seconds, the site seconds left at the pass, whether
// the run starts, the expected lateness, and how many resynchronise calls the pass makes.
struct ThresholdCase {
    const char* name;
    float minutes;
    float seconds;
    qint64 secondsLeft;
    bool starts;
    float lateness;
    int resyncs;
};

// Prints only the case name, so a failing parameter is reported by that name.
void PrintTo(const ThresholdCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThresholdTest : public SchedulerTest, public ::testing::WithParamInterface<ThresholdCase> { };

TEST_P(ThresholdTest, StartsAtTheLeadPlusTwoMinutesWithItsLateness)
{
    const ThresholdCase& c = GetParam();
    leadMinutes = c.minutes;
    leadSeconds = c.seconds;
    addRow(QStringLiteral("1001"), QStringLiteral("S: 25"), c.secondsLeft);
    scheduler->checkSnipes();

    // Checked before the start branch because a pass can resynchronise without starting (lead 0,
    // 121 s left) or start without resynchronising (119 s left).
    EXPECT_EQ(resyncs, c.resyncs);
    if (!c.starts) {
        EXPECT_TRUE(starts.isEmpty());
        // A row that does not start keeps its S: text; one that starts is rewritten to B: with the
        // same amount.
        EXPECT_EQ(mybid(1), QStringLiteral("S: 25"));
        return;
    }
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].item, QStringLiteral("1001"));
    EXPECT_EQ(starts[0].amount, QStringLiteral("25"));
    EXPECT_FLOAT_EQ(starts[0].lateSeconds, c.lateness);
    EXPECT_EQ(mybid(1), QStringLiteral("B: 25"));
}

// The threshold is lead + 120 s, so with lead 90 a row starts at 210 s left. Lateness is the
// threshold minus the seconds left, capped at 30: 209 gives 1, 180 gives 30, and an end already
// passed (−5) still gives 30. In these cases a resynchronise happens only at 121 and 120 s left,
// whatever the lead. A lead of 9.5 gives a threshold of 129.5, so 129 left gives 0.5.
INSTANTIATE_TEST_SUITE_P(Scheduler, ThresholdTest,
    ::testing::Values(ThresholdCase { "lead90_211left_waits", 1, 30, 211, false, 0, 0 },
        ThresholdCase { "lead90_210left_onTime", 1, 30, 210, true, 0, 0 },
        ThresholdCase { "lead90_209left_oneLate", 1, 30, 209, true, 1, 0 },
        ThresholdCase { "lead90_180left_exactlyTheCap", 1, 30, 180, true, 30, 0 },
        ThresholdCase { "lead90_150left_capped", 1, 30, 150, true, 30, 0 },
        ThresholdCase { "lead90_121left_cappedAndResync", 1, 30, 121, true, 30, 1 },
        ThresholdCase { "lead90_endPassed_capped", 1, 30, -5, true, 30, 0 },
        ThresholdCase { "lead0_122left_waits", 0, 0, 122, false, 0, 0 },
        ThresholdCase { "lead0_121left_resyncOnly", 0, 0, 121, false, 0, 1 },
        ThresholdCase { "lead0_120left_resyncAndStart", 0, 0, 120, true, 0, 1 },
        ThresholdCase { "lead0_119left_noResync", 0, 0, 119, true, 1, 0 },
        ThresholdCase { "lead10s_131left_waits", 0, 10, 131, false, 0, 0 },
        ThresholdCase { "lead10s_130left_onTime", 0, 10, 130, true, 0, 0 },
        ThresholdCase { "fractionalLead_halfSecondLate", 0, 9.5F, 129, true, 0.5F, 0 }),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SchedulerTest, CountsSecondBoundariesOfTheSiteClock)
{
    // 10:00:00.900 to 10:03:30 crosses 210 second boundaries although only
    // 209.1 s are left: the row is due (lead 90) with lateness 0.
    clock.now = QDateTime(QDate(2007, 1, 15), QTime(10, 0, 0, 900));
    addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("S: 25"),
        DateText::toCellText(QDateTime(QDate(2007, 1, 15), QTime(10, 3, 30)), locale));
    scheduler->checkSnipes();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_FLOAT_EQ(starts[0].lateSeconds, 0);

    // secondsLeft counts whole-second boundaries from now to the end. At 10:03:29.999 it gives 1,
    // at 10:03:30.001 it gives 0, and at 10:03:31.500 it gives −1.
    EXPECT_EQ(SnipeScheduler::secondsLeft(QStringLiteral("1/15/2007 10:03:30 AM"),
                  QDateTime(QDate(2007, 1, 15), QTime(10, 3, 29, 999)), locale),
        1);
    EXPECT_EQ(SnipeScheduler::secondsLeft(
                  QStringLiteral("1/15/2007 10:03:30 AM"), QDateTime(QDate(2007, 1, 15), QTime(10, 3, 30, 1)), locale),
        0);
    EXPECT_EQ(SnipeScheduler::secondsLeft(QStringLiteral("1/15/2007 10:03:30 AM"),
                  QDateTime(QDate(2007, 1, 15), QTime(10, 3, 31, 500)), locale),
        -1);
    // An end time that does not parse gives no count at all, not zero.
    EXPECT_EQ(SnipeScheduler::secondsLeft(QStringLiteral("?"), clock.now, locale), std::nullopt);
}

TEST_F(SchedulerTest, TimeLeftIsCountedOnTheSiteClock)
{
    // The site runs 3 h ahead: a row ending 3 h 3 min 30 s after local now is due.
    offset = 3 * 3600;
    // On the site clock (local + 3 h) this end is 210 s away, exactly the lead-90 threshold, so
    // its lateness is 0.
    addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("S: 25"),
        DateText::toCellText(clock.now.addSecs(3 * 3600 + 210), locale));
    addRowWithEndtime(
        QStringLiteral("1002"), QStringLiteral("S: 25"), DateText::toCellText(clock.now.addSecs(210), locale));
    scheduler->checkSnipes();
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0].item, QStringLiteral("1001"));
    EXPECT_FLOAT_EQ(starts[0].lateSeconds, 0);
    // The other row ended three hours ago on the site's clock: its run starts
    // too (late, capped) and finds the auction over on the item page.
    EXPECT_EQ(starts[1].item, QStringLiteral("1002"));
    EXPECT_FLOAT_EQ(starts[1].lateSeconds, 30);
}

TEST_F(SchedulerTest, ReadsEndTimesInTheUsersLocale)
{
    locale = QLocale(QLocale::German, QLocale::Germany);
    // Hooks are built by position, so the lambdas must stay in the order Hooks declares them. Here
    // siteNow is local now with no offset, and the last two hooks are left empty.
    scheduler = std::make_unique<SnipeScheduler>(model,
        SnipeScheduler::Hooks { [] { return 90.0; }, [this] { return clock.now; }, [] {}, [] { return false; },
            [] { return false; }, [] { return QString(); }, [](const QString&) {}, [](bool) {},
            [this](const SnipeStart& s) { starts.append(s); }, {}, {} },
        locale);
    addRowWithEndtime(
        QStringLiteral("1001"), QStringLiteral("S: 25,50"), DateText::toCellText(clock.now.addSecs(200), locale));
    scheduler->checkSnipes();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].amount, QStringLiteral("25,50"));
    // 200 s left against the 210 s threshold of a 90 s lead gives 10 s late.
    EXPECT_FLOAT_EQ(starts[0].lateSeconds, 10);
}

struct SkippedCase {
    const char* name;
    const char* mybid;
    const char* ends;
    const char* endtime; // nullptr: a real date 120 s ahead
};

void PrintTo(const SkippedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SkippedRowTest : public SchedulerTest, public ::testing::WithParamInterface<SkippedCase> { };

TEST_P(SkippedRowTest, IsNeitherStartedNorCountedTo)
{
    const SkippedCase& c = GetParam();
    // A lead of 0 puts the threshold at 120 s, so a row 120 s away would both resynchronise and
    // start if it were examined. No starts and no resyncs show that it is skipped before either.
    leadMinutes = 0;
    leadSeconds = 0;
    if (c.endtime)
        addRowWithEndtime(QStringLiteral("1001"), QString::fromLatin1(c.mybid), QString::fromLatin1(c.endtime),
            QString::fromLatin1(c.ends));
    else
        addRow(QStringLiteral("1001"), QString::fromLatin1(c.mybid), 120, QString::fromLatin1(c.ends));
    scheduler->checkSnipes();
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_EQ(resyncs, 0);
    EXPECT_EQ(mybid(1), QString::fromLatin1(c.mybid));
}

// Only an upper-case S: prefix arms a row. W:, B:, E:, an empty cell, an Ends of Ended, and end
// times of ?, (Info not found), undated text or empty text are all passed over.
INSTANTIATE_TEST_SUITE_P(Scheduler, SkippedRowTest,
    ::testing::Values(SkippedCase { "lowerCaseS", "s: 25", "2m", nullptr },
        SkippedCase { "watch", "W: 25", "2m", nullptr }, SkippedCase { "bidNow", "B: 25", "2m", nullptr },
        SkippedCase { "ended", "E: 25", "2m", nullptr }, SkippedCase { "emptyMybid", "", "2m", nullptr },
        SkippedCase { "endsEnded", "S: 25", "Ended", nullptr }, SkippedCase { "endtimeUnknown", "S: 25", "2m", "?" },
        SkippedCase { "endtimeInfoNotFound", "S: 25", "2m", "(Info not found)" },
        SkippedCase { "endtimeNoDate", "S: 25", "2m", "soon" }, SkippedCase { "endtimeEmpty", "S: 25", "2m", "" }),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SchedulerTest, AmountIsEverythingAfterThePrefix)
{
    // 100 s left is past the 210 s threshold, so each row starts on its own pass, late and capped
    // at 30.
    addRow(QStringLiteral("1001"), QStringLiteral("S: 10"), 100);
    scheduler->checkSnipes();
    addRow(QStringLiteral("1002"), QStringLiteral("S: 1,234.50"), 100);
    scheduler->checkSnipes();
    // The second pass does not start 1001 again, since its cell already reads B: 10, so there are
    // two starts in all.
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0].amount, QStringLiteral("10"));
    EXPECT_EQ(mybid(1), QStringLiteral("B: 10"));
    // Grouping commas and the decimal point pass through unchanged as text.
    EXPECT_EQ(starts[1].amount, QStringLiteral("1,234.50"));
    EXPECT_EQ(mybid(2), QStringLiteral("B: 1,234.50"));
}

TEST_F(SchedulerTest, EveryDueRowStartsInTheSamePassInListOrder)
{
    // This W: row is past its threshold but is never started.
    addRow(QStringLiteral("1001"), QStringLiteral("W: 5"), 100);
    addRow(QStringLiteral("1002"), QStringLiteral("S: 20"), 205);
    addRow(QStringLiteral("1003"), QStringLiteral("S: 30"), 206);
    addRow(QStringLiteral("1004"), QStringLiteral("S: 40"), 211);
    scheduler->checkSnipes();
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0].item, QStringLiteral("1002"));
    // 205 s left is 5 s under 210, and 206 is 4 under; 1004 at 211 waits.
    EXPECT_FLOAT_EQ(starts[0].lateSeconds, 5);
    EXPECT_EQ(starts[1].item, QStringLiteral("1003"));
    EXPECT_FLOAT_EQ(starts[1].lateSeconds, 4);
    EXPECT_EQ(mybid(2), QStringLiteral("B: 20"));
    EXPECT_EQ(mybid(3), QStringLiteral("B: 30"));
    EXPECT_EQ(mybid(4), QStringLiteral("S: 40"));

    // Its threshold comes while the others run: it starts at once.
    clock.now = clock.now.addSecs(2);
    // Two seconds on, 1004 has 209 s left, under 210, so it starts; the rows already in B: are not
    // started again.
    scheduler->checkSnipes();
    ASSERT_EQ(starts.size(), 3);
    EXPECT_EQ(starts[2].item, QStringLiteral("1004"));

    // A row fires once: later passes find it in "B: ".
    scheduler->checkSnipes();
    EXPECT_EQ(starts.size(), 3);
}

TEST_F(SchedulerTest, SiteClockIsReadToTheMillisecond)
{
    // 210.4 s left on the site clock: the second boundaries say 210, so it starts.
    leadMinutes = 1;
    leadSeconds = 30;
    // The end 10:03:31 is set while now is 10:00:00.600; the passes below run at other times.
    clock.now = QDateTime(QDate(2007, 1, 15), QTime(10, 0, 0, 600));
    addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("S: 25"),
        DateText::toCellText(QDateTime(QDate(2007, 1, 15), QTime(10, 3, 31)), locale));
    clock.now = clock.now.addMSecs(-200); // 10:00:00.400: 211 boundaries away
    // At 10:00:00.400 there are 211 boundaries to 10:03:31, one over the threshold, so nothing
    // starts.
    scheduler->checkSnipes();
    EXPECT_TRUE(starts.isEmpty());
    clock.now = clock.now.addMSecs(700); // 10:00:01.100
    // At 10:00:01.100 there are 210 boundaries although 209.9 s are left, so the row starts.
    scheduler->checkSnipes();
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(SchedulerTest, WonRowHoldsEverySnipeBackUntilTheBoxIsUnchecked)
{
    stopAfterWin = true;
    // Colour 65280 marks this ended row as won. With stopAfterWin set, the pass stops before
    // looking at any armed row.
    addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("E: 9"),
        DateText::toCellText(clock.now.addSecs(-60), locale), QStringLiteral("Ended"), QStringLiteral("65280"));
    addRow(QStringLiteral("1002"), QStringLiteral("S: 20"), 150);
    addRow(QStringLiteral("1003"), QStringLiteral("S: 30"), 120);

    scheduler->checkSnipes();
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_EQ(status, kWonStop);
    // No row is examined: not even the clock measurement at 120 s.
    EXPECT_EQ(resyncs, 0);
    EXPECT_EQ(mybid(2), QStringLiteral("S: 20"));
    EXPECT_EQ(mybid(3), QStringLiteral("S: 30"));

    // The text is written once, not on every pass.
    const int writes = statusWrites;
    scheduler->checkSnipes();
    EXPECT_EQ(statusWrites, writes);

    // Unchecked: the next pass clears the status and resumes.
    stopAfterWin = false;
    scheduler->checkSnipes();
    // With the box off, the won-stop text is cleared to empty. In the same pass both rows start:
    // time has not moved, so 150 and 120 s are still under 210.
    EXPECT_EQ(status, QString());
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0].item, QStringLiteral("1002"));
    EXPECT_EQ(starts[1].item, QStringLiteral("1003"));

    // Clearing happens once; a run's own status is left alone afterwards.
    status = QStringLiteral(" Starting Bid ...");
    scheduler->checkSnipes();
    EXPECT_EQ(status, QStringLiteral(" Starting Bid ..."));
}

TEST_F(SchedulerTest, WonStopLeavesARunningBidsStatusAlone)
{
    stopAfterWin = true;
    bidRunning = true;
    status = QStringLiteral(" Counting Down: 87");
    addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("E: 9"), QStringLiteral("?"), QStringLiteral("Ended"),
        QStringLiteral("65280"));
    addRow(QStringLiteral("1002"), QStringLiteral("S: 20"), 150);
    // While bidRunning is true the pass leaves the status alone, neither writing the won-stop text
    // nor, below, clearing it.
    scheduler->checkSnipes();
    EXPECT_EQ(status, QStringLiteral(" Counting Down: 87"));
    EXPECT_TRUE(starts.isEmpty());

    // Box unchecked while the run still shows the won text: the run keeps the label.
    status = kWonStop;
    stopAfterWin = false;
    scheduler->checkSnipes();
    EXPECT_EQ(status, kWonStop);
}

TEST_F(SchedulerTest, WonRowWithoutTheBoxDoesNotStopSniping)
{
    addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("E: 9"), QStringLiteral("?"), QStringLiteral("Ended"),
        QStringLiteral("65280"));
    addRow(QStringLiteral("1002"), QStringLiteral("S: 20"), 150);
    status = QStringLiteral(" Bid process Ended ");
    // With stopAfterWin false a won row changes nothing: 1002 starts, and a status that is not the
    // won-stop text stays as it was.
    scheduler->checkSnipes();
    EXPECT_EQ(starts.size(), 1);
    EXPECT_EQ(status, QStringLiteral(" Bid process Ended "));
}

TEST_F(SchedulerTest, AWonGroupSendsItsArmedRowsBackToWatchBeforeAnyStarts)
{
    // Runs once without the stop and once with it, rebuilding the list each time.
    for (const bool stop : { false, true }) {
        SCOPED_TRACE(stop ? "with the stop after a win" : "without the stop after a win");
        model.clear();
        starts.clear();
        saves = 0;
        stopAfterWin = stop;
        addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("E: 9"),
            DateText::toCellText(clock.now.addSecs(-60), locale), QStringLiteral("Ended"), QStringLiteral("65280"));
        addRow(QStringLiteral("1002"), QStringLiteral("S: 20"), 100); // due now
        addRow(QStringLiteral("1003"), QStringLiteral("S: 30"), 100);
        addRow(QStringLiteral("1004"), QStringLiteral("S: 40"), 100);
        addRow(QStringLiteral("1005"), QStringLiteral("S: 50"), 3000); // far off
        // Groups match ignoring letter case and outer blanks. So gpu and Gpu join won row 1001's
        // GPU group, while Lamp and the empty group do not.
        const QString groups[] = { QStringLiteral("GPU"), QStringLiteral("gpu "), QStringLiteral("Lamp"), QString(),
            QStringLiteral("Gpu") };
        for (int i = 1; i <= 5; ++i)
            model.setCell(i, Column::Group, groups[i - 1]);

        scheduler->checkSnipes();
        // Armed rows in the won group go back to W: with the same amount and get the note Group
        // won. This holds whether the row is due now (1002) or far off (1005). The other rows get
        // no note.
        EXPECT_EQ(mybid(2), QStringLiteral("W: 20"));
        EXPECT_EQ(mybid(5), QStringLiteral("W: 50"));
        EXPECT_EQ(model.note(QStringLiteral("1002")), QStringLiteral("Group won"));
        EXPECT_EQ(model.note(QStringLiteral("1005")), QStringLiteral("Group won"));
        EXPECT_EQ(model.note(QStringLiteral("1003")), QString());
        // All the demotions of a pass are saved with a single saveList call, not one per row.
        EXPECT_EQ(saves, 1);
        QStringList started;
        for (const SnipeStart& start : starts)
            started.append(start.item);
        // Other groups and rows without one go on as before.
        EXPECT_EQ(started, stop ? QStringList() : QStringList({ "1003", "1004" }));

        // The next pass has nothing to save.
        scheduler->checkSnipes();
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(SchedulerTest, WonItemPresentLooksForAGreenRow)
{
    // A row counts as won when its colour cell, trimmed, is exactly 65280. So 65280 followed by a
    // blank counts, while 652800 and green do not, and an empty list has no won row.
    const struct {
        QStringList colours;
        bool won;
    } cases[] = {
        { {}, false },
        { { QStringLiteral("16777215"), QStringLiteral("65280") }, true },
        { { QStringLiteral("255"), QStringLiteral("16776960"), QStringLiteral("16777215") }, false },
        { { QStringLiteral("green"), QStringLiteral("") }, false },
        { { QStringLiteral("65280 ") }, true },
        { { QStringLiteral("652800") }, false },
    };
    for (const auto& c : cases) {
        model.clear();
        int item = 1;
        for (const QString& colour : c.colours)
            addRowWithEndtime(
                QString::number(item++), QStringLiteral("W: 0"), QStringLiteral("?"), QStringLiteral("?"), colour);
        EXPECT_EQ(scheduler->wonItemPresent(), c.won) << qPrintable(c.colours.join(QLatin1Char(',')));
    }
}

TEST_F(SchedulerTest, EveryPassShowsAndClearsTheBusyPointer)
{
    // The first pass runs on an empty list and the second stops for a win. Each pass, this third
    // one included, still brackets its work with setBusy(true) and then setBusy(false).
    scheduler->checkSnipes();
    stopAfterWin = true;
    addRowWithEndtime(QStringLiteral("1001"), QStringLiteral("E: 9"), QStringLiteral("?"), QStringLiteral("Ended"),
        QStringLiteral("65280"));
    scheduler->checkSnipes();
    stopAfterWin = false;
    addRow(QStringLiteral("1002"), QStringLiteral("S: 20"), 150);
    scheduler->checkSnipes();
    EXPECT_EQ(busy, (QList<bool> { true, false, true, false, true, false }));
    EXPECT_EQ(starts.size(), 1);
}

} // namespace

// The tray's tip: the armed row that ends first, with its time left on the
// site's clock; rows that are not armed, or have no date, do not count.
TEST_F(SchedulerTest, NextSnipeIsTheArmedRowEndingFirst)
{
    // With no armed row nextSnipe is empty, and trayTip falls back to the program's plain title.
    EXPECT_EQ(trayTip(scheduler->nextSnipe()), QStringLiteral("Quillet Sniper")) << "an empty list";
    // The site clock is 30 s ahead. addRow measures from site now, so each row's remaining time is
    // exactly its seconds.
    offset = 30;
    addRow(QStringLiteral("2001"), QStringLiteral("W: 5"), 60); // watched only
    addRow(QStringLiteral("2002"), QStringLiteral("S: 5"), 600);
    addRow(QStringLiteral("2003"), QStringLiteral("B: 5"), 90); // its run has started
    // An end time that does not parse leaves this armed row out.
    addRowWithEndtime(QStringLiteral("2004"), QStringLiteral("S: 5"), QStringLiteral("?"));
    // An Ends of Ended leaves this armed row out, even though its date is 30 s away.
    addRow(QStringLiteral("2005"), QStringLiteral("S: 5"), 30, QStringLiteral("Ended"));
    addRow(QStringLiteral("2006"), QStringLiteral("S: 5"), 252);
    addRow(QStringLiteral("2007"), QStringLiteral("S: 5"), 252); // ends with 2006: the upper row goes first
    std::optional<NextSnipe> next = scheduler->nextSnipe();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->item, QStringLiteral("2006"));
    // 252,000 ms is 4.2 minutes, which trayTip shows as 4 mins.
    EXPECT_EQ(next->remainingMs, 252'000);
    EXPECT_EQ(trayTip(next), QStringLiteral("Next snipe: 2006 in 4 mins"));

    // Its run starts: the next armed row follows.
    model.setCell(6, Column::MyMaxBid, QStringLiteral("B: 5"));
    model.setCell(7, Column::MyMaxBid, QStringLiteral("B: 5"));
    clock.now = clock.now.addMSecs(1500);
    next = scheduler->nextSnipe();
    ASSERT_TRUE(next);
    EXPECT_EQ(trayTip(next), QStringLiteral("Next snipe: 2002 in 9 mins"));
    // Now 1.5 s later, 2002 has 600,000 − 1,500 = 598,500 ms left. nextSnipe keeps the
    // milliseconds, and 9.975 minutes shows as 9 mins.
    EXPECT_EQ(next->remainingMs, 598'500);

    model.setCell(2, Column::MyMaxBid, QStringLiteral("W: 5"));
    // With 2002 back on W:, no armed row has a usable date, so nextSnipe is empty.
    EXPECT_FALSE(scheduler->nextSnipe());
}

TEST(NextSnipeText, TimeLeftInItsLargestUnit)
{
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {
        { -5000, "0 secs" },
        { 0, "0 secs" },
        { 999, "0 secs" },
        { 1000, "1 sec" },
        { 59'999, "59 secs" },
        { 60'000, "1 min" },
        { 252'000, "4 mins" },
        { 3'599'999, "59 mins" },
        { 3'600'000, "1 hour" },
        { 86'399'999, "23 hours" },
        { 86'400'000, "1 day" },
        { 5 * 86'400'000LL + 3'600'000, "5 days" },
    };
    // Each time shows in its largest whole unit, rounded down, with a plural s unless the count is
    // 1; negative times show as 0 secs. For example, 3,599,999 ms is just under 60 minutes and
    // shows as 59 mins.
    for (const auto& c : cases)
        EXPECT_EQ(roughTimeLeft(c.ms), QString::fromLatin1(c.text)) << c.ms;
    // The item number is placed in the tip exactly as given.
    EXPECT_EQ(trayTip(NextSnipe { QStringLiteral("110100000001"), 245'000 }),
        QStringLiteral("Next snipe: 110100000001 in 4 mins"));
}

// The site's time page one hour slow: the site clock counts 3,790 s to an end
// the item page puts 190 s away. A row counted by its page starts by the page.
TEST_F(SchedulerTest, ARowCountedByItsItemPageStartsByThePageNotTheSiteClock)
{
    // Both rows are 3,790 s away on the site clock, far beyond the 210 s threshold.
    addRow(QStringLiteral("1"), QStringLiteral("S: 10.00"), 3790);
    addRow(QStringLiteral("2"), QStringLiteral("S: 20.00"), 3790);
    // Only row 1 has an item-page count: 190,400 ms.
    byPage.insert(QStringLiteral("1"), 190'400);
    scheduler->checkSnipes();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].item, QStringLiteral("1"));
    // The page count decides here. 190,400 ms is taken as 190 s, so lateness is 210 − 190 = 20,
    // while row 2 still waits by the site clock.
    EXPECT_FLOAT_EQ(starts[0].lateSeconds, 20);
    EXPECT_EQ(mybid(1), QStringLiteral("B: 10.00"));
    EXPECT_EQ(mybid(2), QStringLiteral("S: 20.00"));

    // armedRows lists only rows still in S:. Row 1 is now B:, so only row 2 is listed, and its
    // msLeft equals siteMsLeft while no page count exists for it.
    const QList<SnipeScheduler::Armed> armed = scheduler->armedRows();
    ASSERT_EQ(armed.size(), 1);
    EXPECT_EQ(armed[0].item, QStringLiteral("2"));
    EXPECT_EQ(armed[0].siteMsLeft, 3'790'000);
    EXPECT_EQ(armed[0].msLeft, 3'790'000);
    byPage.insert(QStringLiteral("2"), 500'000);
    // Once the page counts row 2, msLeft takes the page's 500,000.
    EXPECT_EQ(scheduler->armedRows().value(0).msLeft, 500'000);
    // 500 s left minus the 210 s by which the run precedes the end leaves 290 s, within the 300
    // asked for.
    EXPECT_EQ(scheduler->armedWithin(300), 1);
    // nextSnipe also goes by the page count.
    EXPECT_EQ(scheduler->nextSnipe()->remainingMs, 500'000);
}

// Armed rows that passed a mark since their last read become pending; rows
// being read, watched rows and rows read since stay as they are.
TEST_F(SchedulerTest, ArmedRowsDueForAReadAgainBecomePending)
{
    // A separate monotonic fake clock times the reads; only ArmedRereads uses it.
    quillet::test::FakeClock monotonic;
    ArmedRereads rereads(monotonic);
    addRow(QStringLiteral("1"), QStringLiteral("S: 10.00"), 235); // read at 245 s left: passed 4 min
    addRow(QStringLiteral("2"), QStringLiteral("S: 10.00"), 235); // passed it too, but in "U"
    addRow(QStringLiteral("3"), QStringLiteral("W: 10.00"), 235); // watched
    addRow(QStringLiteral("4"), QStringLiteral("S: 10.00"), 235); // read again since
    addRow(QStringLiteral("5"), QStringLiteral("S: 10.00"), 1000); // no mark between 1,010 s and 1,000 s
    for (const char* item : { "1", "2", "3", "4", "5" })
        rereads.recordRead(QString::fromLatin1(item));
    monotonic.advanceMs(10'000);
    rereads.recordRead(QStringLiteral("4"));
    model.setCell(2, Column::UpdateState, QStringLiteral("U"));

    // Only row 1 becomes P: it is armed, in R, and its span from 245 to 235 s left since its last
    // read crosses the 240 s mark. markRereadsPending returns how many rows it changed.
    EXPECT_EQ(scheduler->markRereadsPending(rereads), 1);
    const QStringList states { QStringLiteral("P"), QStringLiteral("U"), QStringLiteral("R"), QStringLiteral("R"),
        QStringLiteral("R") };
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(model.cell(row, Column::UpdateState), states[row - 1]) << row;
    // A second call finds row 1 already P and marks none.
    EXPECT_EQ(scheduler->markRereadsPending(rereads), 0);
}
