// The bid history window in the running program: opened from the Items menu
// and the tray menu over a real journal file, lines newest first in words,
// a new run's line as soon as it is written, and a double click that opens
// the item's window. Also the tray's tip naming the next snipe.
#include "bidding/AuctionEndResult.h"
#include "bidding/BidJournal.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "bidding/ui/BiddingController.h"
#include "bidding/ui/ItemWindow.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/SideWindows.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Builds a journal record at a given minute of a fixed day, with the site time three seconds
// later. Any result but Missed counts as a found and submitted confirmation with a site answer
// title; Missed gets no title and a failure text instead.
BidRecord record(const char* item, const char* amount, bool sniping, BidResult result, int minute)
{
    BidRecord r;
    r.localTime = QDateTime(QDate(2026, 12, 17), QTime(10, minute, 5));
    r.siteTime = r.localTime.addSecs(3);
    r.item = QString::fromLatin1(item);
    r.amount = QString::fromLatin1(amount);
    r.sniping = sniping;
    r.confirmationFound = r.confirmationSubmitted = result != BidResult::Missed;
    r.answerTitle = r.confirmationSubmitted ? QStringLiteral("eBay - Bid \"Confirmation\"") : QString();
    r.failure = r.confirmationSubmitted ? QString() : QStringLiteral("the moment passed");
    r.result = result;
    return r;
}

// A double click as the mouse gives it: the press before it picks the line.
void doubleClick(QTreeWidget* list, const QPoint& at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

class BidHistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lifecycle state is reset before and after each test, so one test's application leaves
        // nothing for the next.
        Lifecycle::resetForTests();
        SettingsStore store(env.storePath());
        // The store gets its site addresses and a login before the application reads it.
        pointSitesAt(store, closedSite());
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw"));
        // Three hours ten minutes ahead: 3002 ends then, 3003 an hour later, and 3001 a day later
        // but only watched.
        const QDateTime soon = QDateTime::currentDateTime().addSecs(3 * 3600 + 600);
        const struct {
            const char* item;
            const char* title;
            const char* mybid;
            QDateTime end;
        } rows[] = {
            { "3001", "Brass lamp", "W: 0", soon.addDays(1) },
            { "3002", "Oak chair", "S: 12.00", soon },
            { "3003", "Tin clock", "S: 40.00", soon.addSecs(3600) },
        };
        // Each row is written under its item key with the fields the application loads into the
        // watch list at start.
        for (const auto& r : rows) {
            const QString key = Keys::item(QString::fromLatin1(r.item));
            store.writeText(key, QStringLiteral("Item"), QString::fromLatin1(r.item));
            store.writeText(key, QStringLiteral("Title"), QString::fromLatin1(r.title));
            store.writeText(key, QStringLiteral("Mybid"), QString::fromLatin1(r.mybid));
            store.writeText(key, QStringLiteral("Endtime"), DateText::toCellText(r.end));
        }
    }
    void TearDown() override
    {
        // The application is destroyed before the lifecycle is reset.
        app.reset();
        Lifecycle::resetForTests();
    }

    QStringList line(int i) const
    {
        // Texts of every column of top-level line i, in column order.
        const QTreeWidgetItem* item = app->sideWindows().bidHistory()->list()->topLevelItem(i);
        QStringList texts;
        for (int c = 0; c < item->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }

    TempEnvironment env;
    std::unique_ptr<Application> app;
};

TEST_F(BidHistoryWindowTest, ListsTheJournalNewestFirstAndADoubleClickFindsTheRow)
{
    // Records go to the journal path the application reads, before it starts, so they are there
    // when it loads.
    const QString journal = BidJournal::defaultPath();
    ASSERT_TRUE(BidJournal::append(journal, record("3003", "35.00", true, BidResult::Outbid, 1)));
    ASSERT_TRUE(BidJournal::append(journal, record("9999", "5", false, BidResult::Missed, 2)));
    ASSERT_TRUE(BidJournal::append(journal, record("3002", "12.00", false, BidResult::HighBidder, 3)));

    app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    // The window is made only when first asked for.
    EXPECT_EQ(app->sideWindows().bidHistory(), nullptr);
    app->mainWindow().findChild<QAction*>(QStringLiteral("BidHistory"))->trigger();
    BidHistoryWindow* window = app->sideWindows().bidHistory();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->objectName(), QStringLiteral("frmBidHistory"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bid History"));
    QTreeWidget* list = window->list();
    // The three records, minutes 1 to 3, come back reversed, the newest on top.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const auto time
        = [](int minute) { return DateText::toCellText(QDateTime(QDate(2026, 12, 17), QTime(10, minute, 5))); };
    EXPECT_EQ(line(0),
        (QStringList { time(3), "3002", "Oak chair", "12.00", "Bid now", "You are the high bidder", "", "", "", "",
            "eBay - Bid \"Confirmation\"" }));
    // An item no longer watched has no title.
    EXPECT_EQ(line(1),
        (QStringList { time(2), "9999", "", "5", "Bid now", "The bid moment was missed", "", "", "", "", "" }));
    EXPECT_EQ(line(2),
        (QStringList { time(1), "3003", "Tin clock", "35.00", "Snipe", "You were outbid", "", "", "", "",
            "eBay - Bid \"Confirmation\"" }));
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty())
        window->grab().save(artifacts + QStringLiteral("/bid-history.png"));

    // A double click on a line opens the item's window, one per item; again
    // it raises the same window.
    for (const int i : { 2, 0, 2 }) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const QString number = item->text(BidHistoryWindow::Item);
        ItemWindow* before = app->sideWindows().itemWindow(number);
        doubleClick(list, list->visualItemRect(item).center());
        ItemWindow* opened = app->sideWindows().itemWindow(number);
        ASSERT_NE(opened, nullptr) << number.toStdString();
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(opened->item(), number);
        if (before) {
            EXPECT_EQ(opened, before) << number.toStdString();
        }
        // The window's title comes from the model row holding that item.
        EXPECT_EQ(named<QLabel>(*opened, "lblItemTitle")->text(),
            app->model().cell(app->model().findRowOfItem(number), Column::Title));
    }
    EXPECT_NE(
        app->sideWindows().itemWindow(QStringLiteral("3002")), app->sideWindows().itemWindow(QStringLiteral("3003")));
    // An item no longer watched still has its window, from the journal and the site.
    doubleClick(list, list->visualItemRect(list->topLevelItem(1)).center());
    ItemWindow* unwatched = app->sideWindows().itemWindow(QStringLiteral("9999"));
    ASSERT_NE(unwatched, nullptr);
    EXPECT_EQ(named<QLabel>(*unwatched, "lblItemTitle")->text(), QStringLiteral("(no longer in the watch list)"));

    // A run's line shows once the run has written it; the tray opens the same window.
    window->hide();
    ASSERT_TRUE(BidJournal::append(journal, record("3001", "8.00", true, BidResult::TooLow, 4)));
    // Opening from the tray reloads the journal, so the record written while hidden is on top.
    app->tray().menu()->findChild<QAction*>(QStringLiteral("mnuBidHistory"))->trigger();
    EXPECT_EQ(app->sideWindows().bidHistory(), window);
    EXPECT_EQ(line(0).mid(1, 5), (QStringList { "3001", "Brass lamp", "8.00", "Snipe", "Your maximum is too low" }));
    ASSERT_TRUE(BidJournal::append(journal, record("3002", "13.00", true, BidResult::Ended, 5)));
    // The controller's signal reloads the open window without reopening it; the list grows from
    // four lines to five.
    emit app->bidding()->bidRecorded();
    EXPECT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(line(0).mid(1, 5), (QStringList { "3002", "Oak chair", "13.00", "Snipe", "The auction has ended" }));
}

TEST_F(BidHistoryWindowTest, ResultsHaveTheirColumnsASummaryAndAnExport)
{
    const QString journal = BidJournal::defaultPath();
    const QDateTime now = QDateTime::currentDateTime();
    // Writes a run's attempt line and then its result line under the same run name, both dated
    // daysAgo days back.
    const auto withEnd = [&](const char* item, const char* amount, int daysAgo, AuctionEnd end) {
        BidRecord r = record(item, amount, true, BidResult::HighBidder, 0);
        r.run = QStringLiteral("run-") + QString::fromLatin1(item);
        r.localTime = now.addDays(-daysAgo);
        EXPECT_TRUE(BidJournal::append(journal, r));
        r.kind = RecordKind::Result;
        r.result = end.result == AuctionResult::Won ? BidResult::Won : BidResult::Lost;
        r.end = end;
        EXPECT_TRUE(BidJournal::append(journal, r));
    };
    // The placed-before-end value is in milliseconds: 12'100 shows as "12.1 s" and 4'000 as "4.0
    // s".
    withEnd("3001", "45", 1,
        { AuctionResult::Won, QStringLiteral("US $39.00"), QStringLiteral("anna77"), true, QStringLiteral("US $39.00"),
            {}, 12'100 });
    withEnd("3002", "45.00", 2,
        { AuctionResult::LostPrice, QStringLiteral("US $61.00"), QStringLiteral("hans"), true,
            QStringLiteral("US $45.00"), {}, 4'000 });
    withEnd("3003", "20", 3,
        { AuctionResult::Won, QStringLiteral("US $10.50"), QStringLiteral("anna77"), true, QStringLiteral("US $10.50"),
            {}, 8'000 });
    withEnd("3004", "45", 40, // older than the summary's days
        { AuctionResult::Won, QStringLiteral("US $99.00"), QStringLiteral("anna77"), true, {}, {}, 1'000 });
    BidRecord missed = record("9999", "5", false, BidResult::Missed, 0);
    missed.localTime = now.addDays(-4);
    ASSERT_TRUE(BidJournal::append(journal, missed));
    // A lone result with no placed time, dated a minute ago; its placed column stays empty.
    BidRecord notRecorded = record("3005", "45", true, BidResult::HighBidder, 0);
    notRecorded.kind = RecordKind::Result;
    notRecorded.localTime = now.addSecs(-60);
    notRecorded.end = AuctionEnd { AuctionResult::LostNotRecorded, QStringLiteral("US $20.00"), QStringLiteral("hans"),
        false, {}, {}, std::nullopt };
    ASSERT_TRUE(BidJournal::append(journal, notRecorded));

    app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    app->mainWindow().findChild<QAction*>(QStringLiteral("BidHistory"))->trigger();
    BidHistoryWindow* window = app->sideWindows().bidHistory();
    ASSERT_NE(window, nullptr);
    // One line per run: the result stands for the run's earlier line.
    ASSERT_EQ(window->list()->topLevelItemCount(), 6);
    EXPECT_EQ(line(0).mid(BidHistoryWindow::Outcome, 5),
        (QStringList { "Lost: your bid of US $45.00 is not in the site's bid history — it did not reach the site",
            "Lost: not in the site's bid history", "US $20.00", "US $45.00", "" }));
    // Newest written first.
    EXPECT_EQ(line(5).mid(BidHistoryWindow::Outcome, 5),
        (QStringList { "Won for US $39.00 (your maximum US $45.00 reached the site 12.1 s before the end)", "Won",
            "US $39.00", "US $45.00", "12.1 s" }));
    EXPECT_EQ(line(4).mid(BidHistoryWindow::Outcome, 5),
        (QStringList { "Lost: sold for US $61.00, above your maximum of US $45.00", "Lost: price", "US $61.00",
            "US $45.00", "4.0 s" }));
    EXPECT_EQ(
        window->list()->headerItem()->text(BidHistoryWindow::PlacedBeforeEnd), QStringLiteral("Placed Before The End"));
    // Median of 12.1, 4.0 and 8.0 s; wins within the 30 days only.
    EXPECT_EQ(window->summary()->text(),
        QStringLiteral("Last 30 days: 2 won, 2 lost, 1 not placed · median 8.0 s before the end · spent on wins: "
                       "US $49.50"));
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty())
        window->grab().save(artifacts + QStringLiteral("/bid-history-results.png"));

    ASSERT_NE(window->findChild<QAction*>(QStringLiteral("mnuExport")), nullptr);
    const QString csvPath = env.root() + QStringLiteral("/export.csv");
    QString error;
    ASSERT_TRUE(window->exportTo(csvPath, &error)) << error.toStdString();
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.startsWith("Local Time,Item #,Title,Amount,Mode,Outcome,Result,Final Price,Your Maximum,"
                                "Placed Before The End (s),Winner,Site Answer\r\n"));
    // The answer title's quotes are doubled and the whole field quoted, as CSV needs.
    EXPECT_TRUE(text.contains(",\"eBay - Bid \"\"Confirmation\"\"\"\r\n")) << text.toStdString();
    // The header plus six lines, each ended by CRLF, gives seven.
    EXPECT_EQ(text.count("\r\n"), 7);

    // A place that cannot be written: told, and nothing half-written left.
    EXPECT_FALSE(window->exportTo(env.root() + QStringLiteral("/no-such-folder/export.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed export does not create the missing folder.
    EXPECT_FALSE(QFile::exists(env.root() + QStringLiteral("/no-such-folder")));
}

TEST_F(BidHistoryWindowTest, TrayTipNamesTheNextArmedSnipe)
{
    app = std::make_unique<Application>();
    // Started without "/show", with an empty argument.
    ASSERT_TRUE(app->start(QString()));
    // 3002 ends first of the armed rows; the tick (once the clock has been
    // measured, here in vain) names it.
    const QString tip = QStringLiteral("Next snipe: 3002 in 3 hours");
    // Polled, because the tip is set on a tick and not at start; 3002 ends 3 h 10 min ahead, shown
    // as 3 hours.
    EXPECT_TRUE(waitUntil([&] { return app->tray().icon()->toolTip() == tip; }, 30))
        << app->tray().icon()->toolTip().toStdString();
    // Set to watch only: the next one is named on the next tick.
    const int row = app->model().findRowOfItem(QStringLiteral("3002"));
    // With 3002 only watched, 3003 is the next armed row, 4 h 10 min ahead, shown as 4 hours.
    app->model().setCell(row, Column::MyMaxBid, QStringLiteral("W: 12.00"));
    EXPECT_TRUE(
        waitUntil([&] { return app->tray().icon()->toolTip() == QStringLiteral("Next snipe: 3003 in 4 hours"); }, 30))
        << app->tray().icon()->toolTip().toStdString();
    // With 3003 watched too, no armed row remains and the tip falls back to the program's name.
    app->model().setCell(app->model().findRowOfItem(QStringLiteral("3003")), Column::MyMaxBid, QStringLiteral("W: 0"));
    EXPECT_TRUE(waitUntil([&] { return app->tray().icon()->toolTip() == QStringLiteral("Quillet Sniper"); }, 30))
        << app->tray().icon()->toolTip().toStdString();
}

} // namespace
