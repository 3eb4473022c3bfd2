// The bid runs around their placements: the order of a run's steps, the row
// it writes to when the list changes under it, runs that fail, runs that
// overlap, and the snipe armed again when its auction is further away.
#include "bidding/BidRuns.h"
#include "bidding/InterruptedRuns.h"
#include "watchlist/WatchListModel.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

using namespace quillet;

namespace {

// Local time is whatever the test puts in `now`, and the monotonic reading is pinned at 0.
// Records' localTime is checked against `now`, and the run name "1001-20070115100000000" in the
// naming test matches its 2007-01-15 10:00:00.000.
class FakeClock final : public Clock {
public:
    QDateTime localNow() const override { return now; }
    qint64 monotonicMs() const override { return 0; }
    QDateTime now;
};

// Each test gets three rows (1001, 1002, 1003, each "B: 25" with update state "R") and a BidRuns
// whose hooks log every step into `steps`. placeBid never finishes by itself: it parks the Done
// callback in `placing`, so the test chooses when, and with which outcome, each placement ends.
class BidRunsTest : public ::testing::Test {
protected:
    BidRunsTest()
    {
        clock.now = QDateTime(QDate(2007, 1, 15), QTime(10, 0, 0));
        // The rows land as rows 1 to 3 in this order; tests that reorder the list find them again
        // through rowOf.
        for (const char* item : { "1001", "1002", "1003" }) {
            WatchRow row = WatchRow::added(QString::fromLatin1(item));
            row[Column::MyMaxBid] = QStringLiteral("B: 25");
            row[Column::UpdateState] = QStringLiteral("R");
            model.appendRow(row);
        }
        BidRuns::Hooks hooks;
        // `status` keeps only the latest text, while `steps` gets "status" glued to it. The texts
        // begin with a space, which is why the expected step reads "status Starting Bid ...".
        hooks.setBidStatus = [this](const QString& text) {
            status = text;
            steps << QStringLiteral("status") + text;
        };
        hooks.purgeCache = [this] { steps << QStringLiteral("purge"); };
        hooks.closeBidDialog = [this] { steps << QStringLiteral("close dialog"); };
        hooks.releaseOnTop = [this] { steps << QStringLiteral("release on top"); };
        // The box is read at call time, so a test can clear showBrowserBox before run() and the
        // fixture's hooks follow.
        hooks.showBrowserDuringRuns = [this] { return showBrowserBox; };
        hooks.showBrowser = [this] {
            browserShown = true;
            steps << QStringLiteral("show browser");
        };
        hooks.hideBrowser = [this] {
            browserShown = false;
            steps << QStringLiteral("hide browser");
        };
        // The three-string arg fills %1 to %3, and lateSeconds goes through the double overload,
        // so 1.5F prints "1.5" and 0 prints "0", as in "place 1002 25 snipe 1.5".
        hooks.placeBid = [this](const BidRequest& request, BidRuns::Done done) {
            steps << QStringLiteral("place %1 %2 %3 %4")
                         .arg(request.item, request.amount,
                             request.sniping ? QStringLiteral("snipe") : QStringLiteral("now"))
                         .arg(static_cast<double>(request.lateSeconds));
            // This records bidRunning as it stands when the placement begins; the first test
            // expects true, so the flag is raised before placeBid and lowered only after Done.
            flagDuringPlacement = bidRunning;
            placing.push_back(std::move(done));
        };
        // Site time is local time plus three hours, so a submission at 10:01:58.250 local is
        // recorded at 13:01:58.250 site time.
        hooks.siteTimeOf = [](const QDateTime& local) { return local.addSecs(3 * 3600); };
        hooks.record = [this](const BidRecord& record) { records.append(record); };
        // Posted work is queued instead of run, in place of the event loop; until runPosted drains
        // it, request() has returned without logging a single step.
        hooks.post = [this](std::function<void()> work) { posted.push_back(std::move(work)); };
        // Read on every call, so setting `ending` between request and runPosted is seen by the
        // queued start.
        hooks.ending = [this] { return ending; };
        // BidRuns writes bidRunning, and the tests read it back from this fixture.
        runs = std::make_unique<BidRuns>(model, bidRunning, clock, std::move(hooks));

        // The default outcome is a completed placement that found and submitted the confirmation
        // at 10:01:58.250 local.
        outcome.completed = true;
        outcome.confirmationFound = true;
        outcome.confirmationSubmitted = true;
        outcome.submittedAt = QDateTime(QDate(2007, 1, 15), QTime(10, 1, 58, 250));
        outcome.answerTitle = QStringLiteral("eBay - Bid Confirmation");
    }

    // What the event loop does after the current handler returns.
    void runPosted()
    {
        // FIFO order; work that posts more work is drained in the same call.
        while (!posted.empty()) {
            auto work = std::move(posted.front());
            posted.pop_front();
            work();
        }
    }

    // A whole run: asked for, started after the caller returned, and its
    // placement ended with `outcome` (after duringPlacement, when set).
    void run(const BidRequest& request)
    {
        // request must accept; the run itself starts only when runPosted drains its queued start.
        ASSERT_TRUE(runs->request(request));
        runPosted();
        // Exactly one placement must be open here, so index 0 below is this run's.
        ASSERT_EQ(placing.size(), 1U);
        // Runs after the placement began and before it ends; tests use it to change the list or
        // the row under the run.
        if (duringPlacement)
            duringPlacement();
        endPlacement(0, outcome);
    }

    void endPlacement(size_t index, const PlacementOutcome& result)
    {
        // The callback is moved out and erased from `placing` before it is called, so the
        // remaining open placements are already in place when BidRuns reacts to this one ending.
        auto done = std::move(placing[index]);
        placing.erase(placing.begin() + static_cast<std::ptrdiff_t>(index));
        done(result);
    }

    int rowOf(const QString& item) const
    {
        // Model rows are numbered from 1 to rowCount; 0 is returned when no row holds the item.
        for (int i = 1; i <= model.rowCount(); ++i) {
            if (model.cell(i, Column::Item) == item)
                return i;
        }
        return 0;
    }
    QString cell(const QString& item, Column c) const { return model.cell(rowOf(item), c); }

    FakeClock clock;
    WatchListModel model;
    // Raised by BidRuns while any run is open and cleared after the last one ends, as the overlap
    // test shows.
    bool bidRunning = false;
    bool showBrowserBox = true;
    bool browserShown = false;
    bool ending = false;
    // Snapshot of bidRunning taken inside placeBid.
    bool flagDuringPlacement = false;
    QString status;
    QStringList steps;
    PlacementOutcome outcome;
    std::function<void()> duringPlacement;
    QList<BidRecord> records;
    std::deque<std::function<void()>> posted;
    // Done callbacks in the order placeBid was called; index 0 is the earliest placement still
    // open.
    std::vector<BidRuns::Done> placing;
    std::unique_ptr<BidRuns> runs;
};

// Before the placement come the status, cache purge, dialog close, on-top release and browser
// show; after it come the browser hide and " Bid process Ended ". Only the run's row changes: "B:
// 25" becomes "E: 25" and "R" becomes "P".
TEST_F(BidRunsTest, SnipeRunsItsStepsInOrderAndMarksTheRow)
{
    run({ QStringLiteral("1002"), QStringLiteral("25"), true, 1.5F });

    EXPECT_EQ(steps,
        (QStringList { QStringLiteral("status Starting Bid ..."), QStringLiteral("purge"),
            QStringLiteral("close dialog"), QStringLiteral("release on top"), QStringLiteral("show browser"),
            QStringLiteral("place 1002 25 snipe 1.5"), QStringLiteral("hide browser"),
            QStringLiteral("status Bid process Ended ") }));
    EXPECT_TRUE(flagDuringPlacement);
    EXPECT_FALSE(bidRunning);
    EXPECT_FALSE(browserShown);
    EXPECT_EQ(cell(QStringLiteral("1002"), Column::MyMaxBid), QStringLiteral("E: 25"));
    EXPECT_EQ(cell(QStringLiteral("1002"), Column::UpdateState), QStringLiteral("P"));
    // Other rows are not touched.
    EXPECT_EQ(cell(QStringLiteral("1001"), Column::MyMaxBid), QStringLiteral("B: 25"));
    EXPECT_EQ(cell(QStringLiteral("1003"), Column::UpdateState), QStringLiteral("R"));

    ASSERT_EQ(records.size(), 1);
    const BidRecord& r = records[0];
    EXPECT_EQ(r.localTime, outcome.submittedAt);
    // 10:01:58.250 local plus the three hours of siteTimeOf.
    EXPECT_EQ(r.siteTime, QDateTime(QDate(2007, 1, 15), QTime(13, 1, 58, 250)));
    EXPECT_EQ(r.item, QStringLiteral("1002"));
    EXPECT_EQ(r.amount, QStringLiteral("25"));
    EXPECT_TRUE(r.sniping);
    EXPECT_FLOAT_EQ(r.lateSeconds, 1.5F);
    EXPECT_TRUE(r.confirmationFound);
    EXPECT_TRUE(r.confirmationSubmitted);
    EXPECT_EQ(r.answerTitle, QStringLiteral("eBay - Bid Confirmation"));
    EXPECT_TRUE(r.failure.isEmpty());
}

// Every case ends with bidRunning cleared, " Bid process Ended ", the row at "E: 7.5" and one
// record with confirmationSubmitted false. Only a completed placement sets update state "P" and
// hides the browser; the others keep "R" and leave the browser shown.
TEST_F(BidRunsTest, EndsTheSameWayWhateverThePlacementMet)
{
    struct Case {
        const char* name;
        bool wired;
        PlacementOutcome outcome;
    };
    // Completed, but no confirmation was found: the site's page said the bidding has ended.
    PlacementOutcome noForm;
    noForm.completed = true;
    noForm.answerTitle = QStringLiteral("eBay - Bidding Has Ended");
    // Neither completed nor confirmed; only a failure text.
    PlacementOutcome hung;
    hung.failure = QStringLiteral("the bid page did not load");
    // The confirmation was found, but the placement never completed.
    PlacementOutcome cutShort;
    cutShort.confirmationFound = true;
    cutShort.failure = QStringLiteral("the program is ending");
    const Case cases[] = {
        { "no confirmation form", true, noForm },
        { "page never loads", true, hung },
        { "program ending", true, cutShort },
        { "no browser wired", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        records.clear();
        browserShown = false;
        // Row 1 is item 1001; it is reset on each pass because the previous case turned it to
        // "E:".
        model.setCell(1, Column::MyMaxBid, QStringLiteral("B: 7.5"));
        model.setCell(1, Column::UpdateState, QStringLiteral("R"));
        outcome = c.outcome;
        // These hooks leave placeBid unset; BidRuns still ends the run and writes a record with a
        // non-empty failure, as checked below.
        BidRuns::Hooks hooks;
        std::unique_ptr<BidRuns> unwired;
        if (!c.wired) {
            hooks.setBidStatus = [this](const QString& text) { status = text; };
            hooks.purgeCache = hooks.closeBidDialog = hooks.releaseOnTop = hooks.hideBrowser = [] {};
            hooks.showBrowserDuringRuns = [] { return true; };
            hooks.showBrowser = [this] { browserShown = true; };
            hooks.siteTimeOf = [](const QDateTime& local) { return local; };
            hooks.record = [this](const BidRecord& record) { records.append(record); };
            // Work runs at once here, so request returns with the run already over and no
            // runPosted is needed.
            hooks.post = [](std::function<void()> work) { work(); };
            hooks.ending = [] { return false; };
            unwired = std::make_unique<BidRuns>(model, bidRunning, clock, std::move(hooks));
            unwired->request({ QStringLiteral("1001"), QStringLiteral("7.5"), false, 0 });
        } else {
            run({ QStringLiteral("1001"), QStringLiteral("7.5"), false, 0 });
        }

        EXPECT_FALSE(bidRunning);
        EXPECT_EQ(status, QStringLiteral(" Bid process Ended "));
        EXPECT_EQ(cell(QStringLiteral("1001"), Column::MyMaxBid), QStringLiteral("E: 7.5"));
        const bool completed = c.wired && c.outcome.completed;
        // Only a placement that went through marks the row for reading and hides the browser.
        EXPECT_EQ(
            cell(QStringLiteral("1001"), Column::UpdateState), completed ? QStringLiteral("P") : QStringLiteral("R"));
        // browserShown ends true unless a completed placement hid the browser again.
        EXPECT_EQ(browserShown, !completed);
        ASSERT_EQ(records.size(), 1);
        EXPECT_FALSE(records[0].confirmationSubmitted);
        // None of these outcomes sets submittedAt, and the record's local time equals the clock's
        // now.
        EXPECT_EQ(records[0].localTime, clock.now);
        if (!c.wired)
            EXPECT_FALSE(records[0].failure.isEmpty());
        else
            EXPECT_EQ(records[0].failure, c.outcome.failure);
    }
}

// The run has to find its row by item, not by the row number it started on. After a descending
// sort, removal of the row above, or an added row sorted in ahead, only 1002 ends at "E: 40" and
// "P".
TEST_F(BidRunsTest, ResultsFollowTheItemWhenTheListChangesDuringTheRun)
{
    struct Case {
        const char* name;
        std::function<void(WatchListModel&)> change;
    };
    const Case cases[] = {
        { "sorted descending", [](WatchListModel& m) { m.sortBy(0, Qt::DescendingOrder); } },
        { "row above removed", [](WatchListModel& m) { m.removeRowAt(1); } },
        { "row added and sorted",
            [](WatchListModel& m) {
                m.appendRow(WatchRow::added(QStringLiteral("1000")));
                m.sortBy(0, Qt::AscendingOrder);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from three "W: 1" rows, with 1002 at row 2 set to "B: 40".
        model.clear();
        for (const char* item : { "1001", "1002", "1003" }) {
            WatchRow row = WatchRow::added(QString::fromLatin1(item));
            row[Column::MyMaxBid] = QStringLiteral("W: 1");
            row[Column::UpdateState] = QStringLiteral("R");
            model.appendRow(row);
        }
        model.setCell(2, Column::MyMaxBid, QStringLiteral("B: 40"));
        duringPlacement = [&] { c.change(model); };
        run({ QStringLiteral("1002"), QStringLiteral("40"), false, 0 });

        for (int i = 1; i <= model.rowCount(); ++i) {
            const QString item = model.cell(i, Column::Item);
            SCOPED_TRACE(qPrintable(item));
            if (item == QLatin1String("1002")) {
                EXPECT_EQ(model.cell(i, Column::MyMaxBid), QStringLiteral("E: 40"));
                EXPECT_EQ(model.cell(i, Column::UpdateState), QStringLiteral("P"));
            } else if (item == QLatin1String("1000")) {
                // The row added during the run keeps the "W: 0" it was created with.
                EXPECT_EQ(model.cell(i, Column::MyMaxBid), QStringLiteral("W: 0"));
            } else {
                EXPECT_EQ(model.cell(i, Column::MyMaxBid), QStringLiteral("W: 1"));
                EXPECT_EQ(model.cell(i, Column::UpdateState), QStringLiteral("R"));
            }
        }
    }
}

// Once the row is gone, the run changes no row, yet it still ends, clears the flag and writes its
// record.
TEST_F(BidRunsTest, RowRemovedDuringTheRunIsSkipped)
{
    duringPlacement = [this] { model.removeRowAt(rowOf(QStringLiteral("1002"))); };
    run({ QStringLiteral("1002"), QStringLiteral("25"), true, 0 });
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(rowOf(QStringLiteral("1002")), 0);
    for (int i = 1; i <= model.rowCount(); ++i) {
        EXPECT_EQ(model.cell(i, Column::MyMaxBid), QStringLiteral("B: 25"));
        EXPECT_EQ(model.cell(i, Column::UpdateState), QStringLiteral("R"));
    }
    EXPECT_FALSE(bidRunning);
    EXPECT_EQ(status, QStringLiteral(" Bid process Ended "));
    EXPECT_EQ(records.size(), 1);
}

// With the box cleared there is no "show browser" step; the placement still runs, here as "now"
// with 0 late seconds.
TEST_F(BidRunsTest, BrowserStaysHiddenWhenNotShownDuringRuns)
{
    showBrowserBox = false;
    run({ QStringLiteral("1001"), QStringLiteral("25"), false, 0 });
    EXPECT_FALSE(steps.contains(QStringLiteral("show browser")));
    EXPECT_TRUE(steps.contains(QStringLiteral("place 1001 25 now 0")));
}

// request accepts and raises bidRunning at once but logs nothing until the posted starts run. A
// second request for an item that is already running is refused, even before its run has started.
// The flag and the browser stay on until the last open run ends.
TEST_F(BidRunsTest, RunsOverlapOnePerItemAndTheBrowserHidesAfterTheLast)
{
    EXPECT_TRUE(runs->request({ QStringLiteral("1001"), QStringLiteral("25"), true, 0 }));
    EXPECT_TRUE(steps.isEmpty()) << "starts after the caller has returned";
    EXPECT_TRUE(bidRunning);
    EXPECT_TRUE(runs->request({ QStringLiteral("1003"), QStringLiteral("30"), false, 0 }));
    EXPECT_FALSE(runs->request({ QStringLiteral("1001"), QStringLiteral("99"), false, 0 })) << "one run per item";
    runPosted();
    // Both placements run side by side.
    EXPECT_EQ(steps.filter(QStringLiteral("place")),
        (QStringList { QStringLiteral("place 1001 25 snipe 0"), QStringLiteral("place 1003 30 now 0") }));
    ASSERT_EQ(placing.size(), 2U);
    EXPECT_EQ(runs->count(), 2);

    // placing[1] holds 1003's Done, since its placeBid was called second.
    endPlacement(1, outcome); // 1003 ends first
    EXPECT_TRUE(bidRunning);
    EXPECT_TRUE(browserShown) << "another run still shows its page";
    EXPECT_EQ(cell(QStringLiteral("1003"), Column::MyMaxBid), QStringLiteral("E: 30"));
    EXPECT_EQ(cell(QStringLiteral("1001"), Column::MyMaxBid), QStringLiteral("B: 25"));
    EXPECT_TRUE(runs->running(QStringLiteral("1001")));

    endPlacement(0, outcome);
    EXPECT_FALSE(bidRunning);
    EXPECT_FALSE(browserShown);
    EXPECT_EQ(records.size(), 2);
    // An item whose run has ended may be run again.
    EXPECT_TRUE(runs->request({ QStringLiteral("1001"), QStringLiteral("26"), false, 0 }));
}

// The row leaves "B:" for "E:" whatever the result, unless the user changed it during the run, and
// then their value stays. A copy of the row then goes through rearmInterruptedRuns as at the next
// start, and "E:", "W:" and "S:" come through unchanged.
TEST_F(BidRunsTest, TheRowsModeAfterARunAndAtTheNextStartFollowsItsOutcome)
{
    const struct {
        const char* name;
        BidResult result;
        bool left; // the confirmation left
        const char* rowDuringRun; // the user's change during the run; null: none
        const char* after;
        const char* afterNextStart;
    } cases[] = {
        { "high bidder", BidResult::HighBidder, true, nullptr, "E: 25", "E: 25" },
        { "no answer", BidResult::NoAnswer, true, nullptr, "E: 25", "E: 25" },
        { "too low", BidResult::TooLow, false, nullptr, "E: 25", "E: 25" },
        // Aborted, or stopped by a win: the row still says "B: " and must not
        // stay so, or the next start arms it again and it can bid again.
        { "cancelled, row still B:", BidResult::Cancelled, false, nullptr, "E: 25", "E: 25" },
        { "cancelled, row taken back to W:", BidResult::Cancelled, false, "W: 25", "W: 25", "W: 25" },
        { "cancelled, row armed anew", BidResult::Cancelled, false, "S: 40", "S: 40", "S: 40" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        // Row 1002 is set back to "B: 25" on each pass, since the previous case changed it.
        model.setCell(rowOf(QStringLiteral("1002")), Column::MyMaxBid, QStringLiteral("B: 25"));
        outcome = PlacementOutcome();
        outcome.completed = true;
        outcome.result = c.result;
        outcome.confirmationFound = c.left;
        outcome.confirmationLeft = c.left;
        // Submitted when the confirmation left, except in the NoAnswer case.
        outcome.confirmationSubmitted = c.left && c.result != BidResult::NoAnswer;
        duringPlacement = [&] {
            if (c.rowDuringRun)
                model.setCell(rowOf(QStringLiteral("1002")), Column::MyMaxBid, QString::fromLatin1(c.rowDuringRun));
        };
        run({ QStringLiteral("1002"), QStringLiteral("25"), true, 0 });
        EXPECT_EQ(cell(QStringLiteral("1002"), Column::MyMaxBid), QString::fromLatin1(c.after));
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].confirmationLeft, c.left);
        EXPECT_EQ(records[0].result, c.result);

        // The next start (the other rows of the fixture stay "B: 25" and are armed again).
        WatchListModel stored;
        WatchRow row = WatchRow::added(QStringLiteral("1002"));
        row[Column::MyMaxBid] = cell(QStringLiteral("1002"), Column::MyMaxBid);
        stored.appendRow(row);
        // Called without a set of items: only rows whose mode is exactly "B: " are changed, as the
        // InterruptedRuns tests show.
        rearmInterruptedRuns(stored);
        EXPECT_EQ(stored.cell(1, Column::MyMaxBid), QString::fromLatin1(c.afterNextStart));
    }
}

// The placement and the record both carry the run's name, the item plus the clock's now
// ("1001-20070115100000000"). saveList runs before the record hook, and by then the row already
// says "E: 25".
TEST_F(BidRunsTest, EveryLineOfARunNamesItAndTheRowIsOnDiskBeforeTheLastOne)
{
    BidRuns::Hooks hooks;
    hooks.setBidStatus = [](const QString&) {};
    hooks.purgeCache = hooks.closeBidDialog = hooks.releaseOnTop = hooks.hideBrowser = hooks.showBrowser = [] {};
    hooks.showBrowserDuringRuns = [] { return false; };
    hooks.placeBid = [this](const BidRequest& request, BidRuns::Done done) {
        steps << QStringLiteral("place ") + request.run;
        placing.push_back(std::move(done));
    };
    hooks.siteTimeOf = [](const QDateTime& local) { return local; };
    hooks.record = [this](const BidRecord& record) {
        steps << QStringLiteral("record ") + record.run + QLatin1Char(' ') + cell(record.item, Column::MyMaxBid);
        records.append(record);
    };
    // Work runs at once here, so request reaches placeBid before it returns.
    hooks.post = [](std::function<void()> work) { work(); };
    hooks.ending = [] { return false; };
    // Logs the row as it stands when the list is saved.
    hooks.saveList = [this] { steps << QStringLiteral("save ") + cell(QStringLiteral("1001"), Column::MyMaxBid); };
    BidRuns named(model, bidRunning, clock, std::move(hooks));
    ASSERT_TRUE(named.request({ QStringLiteral("1001"), QStringLiteral("25"), true, 0 }));
    ASSERT_EQ(placing.size(), 1U);
    // The confirmation left, but no answer was read; confirmationSubmitted stays at its default of
    // false.
    PlacementOutcome unanswered;
    unanswered.completed = true;
    unanswered.confirmationFound = true;
    unanswered.confirmationLeft = true;
    unanswered.result = BidResult::NoAnswer;
    endPlacement(0, unanswered);
    EXPECT_EQ(steps,
        (QStringList { QStringLiteral("place 1001-20070115100000000"), QStringLiteral("save E: 25"),
            QStringLiteral("record 1001-20070115100000000 E: 25") }));
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].confirmationLeft);
    EXPECT_FALSE(records[0].confirmationSubmitted);
}

// With backToArmed the row goes from "B: 25" to "S: 25", its update state stays "R", the outcome's
// status replaces the ended text, and no record is written.
TEST_F(BidRunsTest, AuctionFurtherAwayArmsTheSnipeAgainWithoutARecord)
{
    model.setCell(1, Column::MyMaxBid, QStringLiteral("B: 25"));
    outcome = PlacementOutcome();
    outcome.backToArmed = true;
    outcome.status = QStringLiteral(" armed again ");
    run({ QStringLiteral("1001"), QStringLiteral("25"), true, 0 });
    EXPECT_EQ(cell(QStringLiteral("1001"), Column::MyMaxBid), QStringLiteral("S: 25"));
    EXPECT_EQ(cell(QStringLiteral("1001"), Column::UpdateState), QStringLiteral("R"));
    EXPECT_EQ(status, QStringLiteral(" armed again "));
    EXPECT_TRUE(records.isEmpty());
    EXPECT_FALSE(bidRunning);
    EXPECT_FALSE(browserShown);
}

// backToArmed with a Cancelled result and a failure: the row is armed again, and this time a
// record is written. Its localTime is the clock's 10:00:00 because the outcome has no submittedAt.
TEST_F(BidRunsTest, ASnipeCutShortByTheProgramsEndIsArmedAgainAndJournaled)
{
    model.setCell(1, Column::MyMaxBid, QStringLiteral("B: 25"));
    outcome = PlacementOutcome();
    outcome.backToArmed = true;
    outcome.result = BidResult::Cancelled;
    outcome.failure = QStringLiteral("Quillet Sniper was ending");
    run({ QStringLiteral("1001"), QStringLiteral("25"), true, 0 });
    EXPECT_EQ(cell(QStringLiteral("1001"), Column::MyMaxBid), QStringLiteral("S: 25"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].item, QStringLiteral("1001"));
    EXPECT_EQ(records[0].amount, QStringLiteral("25"));
    EXPECT_EQ(records[0].result, BidResult::Cancelled);
    EXPECT_EQ(records[0].failure, QStringLiteral("Quillet Sniper was ending"));
    EXPECT_FALSE(records[0].confirmationSubmitted);
    EXPECT_EQ(records[0].localTime, QDateTime(QDate(2007, 1, 15), QTime(10, 0, 0)));
    EXPECT_FALSE(bidRunning);
}

// A completed placement that carries a failure and its own status: that status replaces " Bid
// process Ended ", the failure is recorded, and the row still ends at "E:".
TEST_F(BidRunsTest, MissedRunSaysWhyOnTheStatusLine)
{
    outcome = PlacementOutcome();
    outcome.completed = true;
    outcome.failure = QStringLiteral("the auction has ended");
    outcome.status = QStringLiteral(" Bid not sent: the auction has ended ");
    run({ QStringLiteral("1002"), QStringLiteral("25"), true, 0 });
    EXPECT_EQ(status, outcome.status);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].failure, outcome.failure);
    EXPECT_EQ(cell(QStringLiteral("1002"), Column::MyMaxBid), QStringLiteral("E: 25"));
}

// The first request is accepted, but its queued start finds `ending` set and places nothing. Later
// requests are refused, and count and bidRunning end at zero and false.
TEST_F(BidRunsTest, NothingStartsOnceTheProgramEnds)
{
    runs->request({ QStringLiteral("1001"), QStringLiteral("25"), false, 0 });
    ending = true;
    runPosted();
    EXPECT_FALSE(runs->request({ QStringLiteral("1002"), QStringLiteral("25"), false, 0 }));
    runPosted();
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(runs->count(), 0);
    EXPECT_FALSE(bidRunning);
}

} // namespace

// Only the exact prefix "B: " is turned into "S: ", keeping the amount; two rows change, and that
// is the count returned.
TEST(InterruptedRuns, RowsLeftInTheBidModeAreArmedAgainAndNoOther)
{
    WatchListModel model;
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        { "B: 25", "S: 25" },
        { "B: 12.50", "S: 12.50" },
        { "S: 25", "S: 25" },
        { "W: 0", "W: 0" },
        { "E: 25", "E: 25" },
        { "b: 25", "b: 25" }, // not the mode's prefix
        { "B:25", "B:25" },
    };
    // Items are numbered 1 to 7 in case order, so row i holds cases[i - 1].
    int item = 0;
    for (const auto& c : cases) {
        WatchRow row = WatchRow::added(QString::number(++item));
        row[Column::MyMaxBid] = QString::fromLatin1(c.before);
        model.appendRow(row);
    }
    EXPECT_EQ(rearmInterruptedRuns(model), 2);
    for (int row = 1; row <= model.rowCount(); ++row)
        EXPECT_EQ(model.cell(row, Column::MyMaxBid), QString::fromLatin1(cases[row - 1].after))
            << cases[row - 1].before;
}

// Items with a Sending line (11, 12, 13) are returned as maybe sent, but 15's Run line with
// NoAnswer is not. A maybe-sent row in "B:" or "S:" goes to "E:", 13's "W:" stays, and 14, which
// is not in the set, is armed again.
TEST(InterruptedRuns, ARunWhoseConfirmationMayHaveLeftIsNeverArmedAgain)
{
    WatchListModel model;
    const struct {
        const char* item;
        const char* before;
        const char* after;
    } cases[] = {
        { "11", "B: 25", "E: 25" }, // its "sending" line is the run's last
        { "12", "S: 30", "E: 30" }, // the same, the row saved before its run began
        { "13", "W: 5", "W: 5" }, { "14", "B: 40", "S: 40" }, // its run ended before the confirmation
        { "15", "E: 9", "E: 9" }, // its answer was not seen: followed, nothing to change
    };
    for (const auto& c : cases) {
        WatchRow row = WatchRow::added(QString::fromLatin1(c.item));
        row[Column::MyMaxBid] = QString::fromLatin1(c.before);
        model.appendRow(row);
    }
    // Builds one record for an item, with the run name item plus "-1".
    const auto line = [](const char* item, RecordKind kind, BidResult result) {
        BidRecord r;
        r.item = QString::fromLatin1(item);
        r.run = r.item + QStringLiteral("-1");
        r.kind = kind;
        r.result = result;
        return r;
    };
    const QList<BidRecord> unsettled { line("11", RecordKind::Sending, BidResult::Sending),
        line("12", RecordKind::Sending, BidResult::Sending), line("13", RecordKind::Sending, BidResult::Sending),
        line("15", RecordKind::Run, BidResult::NoAnswer) };
    EXPECT_EQ(itemsMaybeSent(unsettled),
        (QSet<QString> { QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13") }));
    // Returns 1: only 14 is armed again, and the rows turned to "E:" are not counted.
    EXPECT_EQ(rearmInterruptedRuns(model, itemsMaybeSent(unsettled)), 1);
    for (int row = 1; row <= model.rowCount(); ++row)
        EXPECT_EQ(model.cell(row, Column::MyMaxBid), QString::fromLatin1(cases[row - 1].after)) << cases[row - 1].item;
}

// With backToWatch the row goes from "B: 25" to "W: 25" and takes the outcome's rowNote. The
// record keeps the Cancelled result and the failure, and shows no submission.
TEST_F(BidRunsTest, ASnipeStoodDownForItsGroupGoesBackToWatchWithTheGroupsNote)
{
    // A note the row had (the program's record hook writes the result in
    // words) gives way to the run's own.
    outcome = PlacementOutcome();
    outcome.completed = true;
    outcome.result = BidResult::Cancelled;
    outcome.failure = QStringLiteral("Group won");
    outcome.backToWatch = true;
    outcome.rowNote = QStringLiteral("Group won");
    // A note set during the run, which the run's rowNote must replace.
    duringPlacement = [this] { model.setNote(QStringLiteral("1001"), QStringLiteral("The bid was cancelled")); };
    run({ QStringLiteral("1001"), QStringLiteral("25"), true, 0 });
    EXPECT_EQ(cell(QStringLiteral("1001"), Column::MyMaxBid), QStringLiteral("W: 25"));
    EXPECT_EQ(model.note(QStringLiteral("1001")), QStringLiteral("Group won"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].result, BidResult::Cancelled);
    EXPECT_EQ(records[0].failure, QStringLiteral("Group won"));
    EXPECT_FALSE(records[0].confirmationSubmitted);
    EXPECT_FALSE(bidRunning);
}
