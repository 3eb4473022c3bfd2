// The bidding controller on the real main window, offscreen, without a browser
// (the runs on real pages are tested against the simulator elsewhere): a snipe
// that comes due starts its run only after the tick has returned, shows its
// statuses on the bid status label, leaves its line in the journal and in the
// state report; due rows start together; a won row holds them back.
#include "bidding/BidJournal.h"
#include "bidding/BidRuns.h"
#include "bidding/ui/BiddingController.h"
#include "clock/SiteClock.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "shell/BiddingSurfaceOf.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "support/NamedChild.h"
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
            biddingSurface(window, nullptr), model, state, clock, [this] { ++resyncs; });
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
    QStringList journal() const
    {
        QFile file(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Only the user moves the selection: a run that starts leaves it where it was,
// so the next Delete or Bid / Snipe acts on the row the user chose.
TEST_F(BiddingControllerTest, ARunStartingLeavesTheUsersSelectionWhereItWas)
{
    addArmedRow(QStringLiteral("1001"), 100);
    WatchRow watched = WatchRow::added(QStringLiteral("1002"), QStringLiteral("Vase"), QStringLiteral("$2.00"));
    model.appendRow(watched);
    addArmedRow(QStringLiteral("1003"), 100);
    named<WatchListView>(window, "lstWatching")->clearSelection();
    controller->checkSnipes();
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("B: 30"));
    EXPECT_EQ(model.cell(3, Column::MyMaxBid), QStringLiteral("B: 30"));
    EXPECT_EQ(named<WatchListView>(window, "lstWatching")->selectedRow(), 0);
    settle();

    addArmedRow(QStringLiteral("1004"), 100);
    named<WatchListView>(window, "lstWatching")->selectRow(2);
    controller->checkSnipes();
    EXPECT_EQ(model.cell(4, Column::MyMaxBid), QStringLiteral("B: 30"));
    EXPECT_EQ(named<WatchListView>(window, "lstWatching")->selectedRow(), 2);
    EXPECT_EQ(
        model.cell(named<WatchListView>(window, "lstWatching")->selectedRow(), Column::Item), QStringLiteral("1002"));
    settle();
    EXPECT_EQ(named<WatchListView>(window, "lstWatching")->selectedRow(), 2);
}

TEST_F(BiddingControllerTest, DueSnipeRunsAfterTheTickAndIsRecorded)
{
    addArmedRow(QStringLiteral("1001"), 100);
    named<QLabel>(window, "lblstatus3")->setText(QStringLiteral("old"));
    controller->checkSnipes();
    // The tick has not waited: the row is armed for its run, which has not begun.
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("B: 30"));
    EXPECT_TRUE(state.bidRunning);
    EXPECT_EQ(named<QLabel>(window, "lblstatus3")->text(), QStringLiteral("old"));
    EXPECT_FALSE(window.busy());

    settle();
    EXPECT_FALSE(state.bidRunning);
    EXPECT_EQ(named<QLabel>(window, "lblstatus3")->text(), QStringLiteral(" Bid process Ended "));
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("E: 30"));
    // Without a browser nothing could be sent, and the journal says so.
    const QString line = BidJournal::lastLine(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
    EXPECT_TRUE(line.contains(QLatin1String("item=1001 amount=30 mode=snipe lateness=30 form=missing submitted=no")))
        << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String("outcome=failed reason=\"no browser to bid with\""))) << qPrintable(line);
    QJsonObject report;
    controller->addToStateReport(report);
    EXPECT_EQ(report[QStringLiteral("bidrunning")].toBool(), false);
    EXPECT_EQ(report[QStringLiteral("bidRuns")].toInt(), 0);
    EXPECT_EQ(report[QStringLiteral("lastBid")].toString(), line);
}

TEST_F(BiddingControllerTest, ASnipeCheckDuringAReadLeavesTheWindowBusyWithTheRead)
{
    // The list is being read: removals and sorting wait until it is done.
    window.setBusy(true);
    controller->checkSnipes();
    EXPECT_TRUE(window.busy());
    window.setBusy(false);
    EXPECT_FALSE(window.busy());
}

TEST_F(BiddingControllerTest, DueRowsStartTogetherEachOnce)
{
    addArmedRow(QStringLiteral("2001"), 100);
    addArmedRow(QStringLiteral("2002"), 110);
    controller->checkSnipes();
    EXPECT_EQ(controller->runs().count(), 2);
    controller->checkSnipes();
    EXPECT_EQ(controller->runs().count(), 2);
    settle();
    EXPECT_EQ(journal().size(), 2);
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("E: 30"));
    EXPECT_EQ(model.cell(2, Column::MyMaxBid), QStringLiteral("E: 30"));
}

TEST_F(BiddingControllerTest, ClockIsMeasuredAgainTwoMinutesBeforeTheEnd)
{
    state.leadSeconds = 0;
    addArmedRow(QStringLiteral("3001"), 121);
    controller->checkSnipes();
    EXPECT_EQ(resyncs, 1);
    settle();
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(BiddingControllerTest, WonRowStopShowsOnTheBidStatusLabel)
{
    WatchRow won = WatchRow::added(QStringLiteral("4001"));
    won[Column::Colour] = QStringLiteral("65280");
    model.appendRow(won);
    addArmedRow(QStringLiteral("4002"), 100);
    named<QCheckBox>(window, "SnipCancel")->setChecked(true);
    controller->checkSnipes();
    settle();
    EXPECT_EQ(named<QLabel>(window, "lblstatus3")->text(), QStringLiteral(" Won Item Present - Snip Disabled "));
    EXPECT_TRUE(journal().isEmpty());
    named<QCheckBox>(window, "SnipCancel")->setChecked(false);
    controller->checkSnipes();
    settle();
    EXPECT_EQ(journal().size(), 1);
}

} // namespace
