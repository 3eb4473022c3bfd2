// The bid history window in the running program: opened from the Items menu
// and the tray menu over a real journal file, lines newest first in words,
// a new run's line as soon as it is written, and a double click that opens
// the item's window. Also the tray's tip naming the next snipe.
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
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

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
        Lifecycle::resetForTests();
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw"));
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
        app.reset();
        Lifecycle::resetForTests();
    }

    QStringList line(int i) const
    {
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
    const QString journal = BidJournal::defaultPath();
    ASSERT_TRUE(BidJournal::append(journal, record("3003", "35.00", true, BidResult::Outbid, 1)));
    ASSERT_TRUE(BidJournal::append(journal, record("9999", "5", false, BidResult::Missed, 2)));
    ASSERT_TRUE(BidJournal::append(journal, record("3002", "12.00", false, BidResult::HighBidder, 3)));

    app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    EXPECT_EQ(app->sideWindows().bidHistory(), nullptr);
    app->mainWindow().findChild<QAction*>(QStringLiteral("BidHistory"))->trigger();
    BidHistoryWindow* window = app->sideWindows().bidHistory();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->objectName(), QStringLiteral("frmBidHistory"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bid History"));
    QTreeWidget* list = window->list();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const auto time
        = [](int minute) { return DateText::toCellText(QDateTime(QDate(2026, 12, 17), QTime(10, minute, 5))); };
    EXPECT_EQ(line(0),
        (QStringList { time(3), "3002", "Oak chair", "12.00", "Bid now", "You are the high bidder",
            "eBay - Bid \"Confirmation\"" }));
    // An item no longer watched has no title.
    EXPECT_EQ(line(1), (QStringList { time(2), "9999", "", "5", "Bid now", "The bid moment was missed", "" }));
    EXPECT_EQ(line(2),
        (QStringList {
            time(1), "3003", "Tin clock", "35.00", "Snipe", "You were outbid", "eBay - Bid \"Confirmation\"" }));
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
    app->tray().menu()->findChild<QAction*>(QStringLiteral("mnuBidHistory"))->trigger();
    EXPECT_EQ(app->sideWindows().bidHistory(), window);
    EXPECT_EQ(line(0).mid(1, 5), (QStringList { "3001", "Brass lamp", "8.00", "Snipe", "Your maximum is too low" }));
    ASSERT_TRUE(BidJournal::append(journal, record("3002", "13.00", true, BidResult::Ended, 5)));
    emit app->bidding()->bidRecorded();
    EXPECT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(line(0).mid(1, 5), (QStringList { "3002", "Oak chair", "13.00", "Snipe", "The auction has ended" }));
}

TEST_F(BidHistoryWindowTest, TrayTipNamesTheNextArmedSnipe)
{
    app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QString()));
    // 3002 ends first of the armed rows; the tick (once the clock has been
    // measured, here in vain) names it.
    const QString tip = QStringLiteral("Next snipe: 3002 in 3 hours");
    EXPECT_TRUE(waitUntil([&] { return app->tray().icon()->toolTip() == tip; }, 30))
        << app->tray().icon()->toolTip().toStdString();
    // Set to watch only: the next one is named on the next tick.
    const int row = app->model().findRowOfItem(QStringLiteral("3002"));
    app->model().setCell(row, Column::MyMaxBid, QStringLiteral("W: 12.00"));
    EXPECT_TRUE(
        waitUntil([&] { return app->tray().icon()->toolTip() == QStringLiteral("Next snipe: 3003 in 4 hours"); }, 30))
        << app->tray().icon()->toolTip().toStdString();
    app->model().setCell(app->model().findRowOfItem(QStringLiteral("3003")), Column::MyMaxBid, QStringLiteral("W: 0"));
    EXPECT_TRUE(waitUntil([&] { return app->tray().icon()->toolTip() == QStringLiteral("Quillet Sniper"); }, 30))
        << app->tray().icon()->toolTip().toStdString();
}

} // namespace
