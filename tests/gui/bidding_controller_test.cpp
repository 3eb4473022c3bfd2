// The bidding controller on the real main window, offscreen, with the browser
// replaced by a recorder: a snipe that comes due starts its run only after the
// tick has returned, shows its statuses on the bid status label, leaves its
// line in the journal and in the state report; a run waits while the site
// clock is being measured and while another flow drives the browser.
#include "bidding/BidJournal.h"
#include "bidding/BidRun.h"
#include "bidding/ui/BiddingController.h"
#include "clock/SiteClock.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

class BiddingControllerTest : public ::testing::Test {
protected:
    BiddingControllerTest()
    {
        Lifecycle::resetForTests();
        state.userName = QStringLiteral("anna77");
        state.password = QStringLiteral("pw-secret");
        state.leadMinutes = 0;
        state.leadSeconds = 10;
        controller = std::make_unique<BiddingController>(
            window, model, state, clock, nullptr, [this] { ++resyncs; }, [this] { return measuring; });
        BiddingController::Browser browser;
        browser.show = [this] { shown = true; };
        browser.hide = [this] { shown = false; };
        browser.visible = [this] { return shown; };
        browser.driven = [this] { return driven; };
        browser.purgeCache = [this] { ++purges; };
        browser.placeBid = [this](const QString& user, const QString& password, const BidRequest& request) {
            placements.append(request);
            credentials = user + QLatin1Char('/') + password;
            statusDuringRun = window.bidStatusLabel()->text();
            shownDuringRun = shown;
            runningDuringRun = state.bidRunning;
            PlacementOutcome outcome;
            outcome.completed = true;
            outcome.confirmationFound = true;
            outcome.confirmationSubmitted = true;
            outcome.submittedAt = QDateTime::currentDateTime();
            outcome.answerTitle = QStringLiteral("eBay - Bid Confirmation");
            return outcome;
        };
        controller->setBrowser(browser);
    }

    ~BiddingControllerTest() override { Lifecycle::resetForTests(); }

    void addArmedRow(const QString& item, int secondsLeft)
    {
        WatchRow row = WatchRow::added(item, QStringLiteral("Lamp"), QStringLiteral("$5.00"));
        row[Column::MyMaxBid] = QStringLiteral("S: 30");
        row[Column::Ends] = QStringLiteral("2m");
        row[Column::EndTime] = DateText::toCellText(QDateTime::currentDateTime().addSecs(secondsLeft));
        row[Column::UpdateState] = QStringLiteral("R");
        model.appendRow(row);
    }

    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    TempEnvironment env;
    WatchListModel model;
    MainWindow window { model };
    ProgramState state;
    NetworkSession session;
    HttpTransfer timePage { session };
    SiteClock clock { timePage };
    std::unique_ptr<BiddingController> controller;
    int resyncs = 0;
    bool measuring = false;
    bool driven = false;
    bool shown = false;
    int purges = 0;
    QList<BidRequest> placements;
    QString credentials;
    QString statusDuringRun;
    bool shownDuringRun = false;
    bool runningDuringRun = false;
};

TEST_F(BiddingControllerTest, DueSnipeRunsAfterTheTickAndIsRecorded)
{
    addArmedRow(QStringLiteral("1001"), 100);
    window.bidStatusLabel()->setText(QStringLiteral("old"));
    controller->checkSnipes();
    // The tick has not waited: the row is armed for its run, which has not begun.
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("B: 30"));
    EXPECT_EQ(window.listView()->selectedRow(), 1);
    EXPECT_TRUE(placements.isEmpty());
    EXPECT_FALSE(window.busy());

    settle();
    ASSERT_EQ(placements.size(), 1);
    EXPECT_EQ(placements[0].item, QStringLiteral("1001"));
    EXPECT_EQ(placements[0].amount, QStringLiteral("30"));
    EXPECT_TRUE(placements[0].sniping);
    EXPECT_FLOAT_EQ(placements[0].lateSeconds, 30);
    EXPECT_EQ(credentials, QStringLiteral("anna77/pw-secret"));
    EXPECT_EQ(statusDuringRun, QStringLiteral(" Starting Bid ..."));
    EXPECT_TRUE(shownDuringRun);
    EXPECT_TRUE(runningDuringRun);
    EXPECT_EQ(purges, 1);

    EXPECT_FALSE(state.bidRunning);
    EXPECT_FALSE(shown);
    EXPECT_EQ(window.bidStatusLabel()->text(), QStringLiteral(" Bid process Ended "));
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("E: 30"));
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("P"));

    const QString line = BidJournal::lastLine(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
    EXPECT_TRUE(line.contains(QLatin1String("item=1001 amount=30 mode=snipe lateness=30 form=found submitted=yes")))
        << qPrintable(line);
    EXPECT_FALSE(line.contains(QLatin1String("pw-secret")));
    QJsonObject report;
    controller->addToStateReport(report);
    EXPECT_EQ(report[QStringLiteral("bidrunning")].toBool(), false);
    EXPECT_EQ(report[QStringLiteral("browserVisible")].toBool(), false);
    EXPECT_EQ(report[QStringLiteral("lastBid")].toString(), line);
}

TEST_F(BiddingControllerTest, RunWaitsWhileTheClockIsMeasuredOrTheBrowserIsDriven)
{
    const struct {
        const char* name;
        bool measuring;
        bool driven;
    } cases[] = { { "clock measured", true, false }, { "sign-in renewal", false, true } };
    int item = 2001;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placements.clear();
        model.clear();
        addArmedRow(QString::number(item), 100);
        measuring = c.measuring;
        driven = c.driven;
        // The row comes due while the other flow holds on: it waits, armed.
        controller->checkSnipes();
        settle();
        EXPECT_TRUE(placements.isEmpty());
        EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("S: 30"));

        measuring = false;
        driven = false;
        controller->checkSnipes();
        settle();
        ASSERT_EQ(placements.size(), 1);
        EXPECT_EQ(placements[0].item, QString::number(item));
        EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("E: 30"));
        ++item;
    }
}

TEST_F(BiddingControllerTest, ClockIsMeasuredAgainTwoMinutesBeforeTheEnd)
{
    state.leadSeconds = 0;
    addArmedRow(QStringLiteral("3001"), 121);
    controller->checkSnipes();
    EXPECT_EQ(resyncs, 1);
    settle();
    EXPECT_TRUE(placements.isEmpty());
}

TEST_F(BiddingControllerTest, WonRowStopShowsOnTheBidStatusLabel)
{
    WatchRow won = WatchRow::added(QStringLiteral("4001"));
    won[Column::Color] = QStringLiteral("65280");
    model.appendRow(won);
    addArmedRow(QStringLiteral("4002"), 100);
    window.stopAfterWinBox()->setChecked(true);
    controller->checkSnipes();
    settle();
    EXPECT_EQ(window.bidStatusLabel()->text(), QStringLiteral(" Won Item Present - Snip Disabled "));
    EXPECT_TRUE(placements.isEmpty());
    window.stopAfterWinBox()->setChecked(false);
    controller->checkSnipes();
    settle();
    EXPECT_EQ(placements.size(), 1);
}

} // namespace
