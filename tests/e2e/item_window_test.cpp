// The item window against the simulated site: opened from the Items menu and
// from a Bid History line, its chart's points are the bid history page's
// rows, it follows new bids, marks the program's bid and its arrival, and
// reads in light and dark palettes.
#include "bidding/BidJournal.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "bidding/ui/ItemWindow.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/StoredSiteAddresses.h"
#include "shell/Application.h"
#include "shell/BackgroundTransfers.h"
#include "shell/MainWindow.h"
#include "shell/SideWindows.h"
#include "site/BidHistoryPage.h"
#include "site/SiteAddresses.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/DarkPalette.h"
#include "support/EventWait.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"
#include "widgets/PriceStepChart.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const char* kItem = "220000000777";

const char* kSeed = R"({
  "accounts": [ { "user": "anna77", "password": "pw-anna" }, { "user": "bob_b", "password": "pw-bob" },
                { "user": "carl_c", "password": "pw-carl" }, { "user": "dora_d", "password": "pw-dora" } ],
  "auctions": [
    { "item": 220000000777, "title": "Brass Ship Clock", "start_price": "10.00", "ends_in_seconds": 7200,
      "bids": [ { "user": "bob_b", "max": "12.00", "seconds_ago": 900 },
                { "user": "carl_c", "max": "30.00", "seconds_ago": 600, "retracted": true },
                { "user": "dora_d", "max": "14.00", "seconds_ago": 300 } ] }
  ]
})";

QString artifactPath(const QString& name)
{
    QString folder = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// The bid history page as the site serves it now, read by the site's reader.
BidHistory pageNow(Application& app, SettingsStore& store)
{
    HttpTransfer transfer(app.transfers().session());
    std::optional<HttpTransfer::Result> answer;
    transfer.start(bidHistoryAddress(storedSiteAddresses(store).itemPageUrl(QString::fromLatin1(kItem))),
        [&](const HttpTransfer::Result& r) { answer = r; });
    if (!waitUntil([&] { return answer.has_value(); }, 30) || !answer->ok)
        return {};
    return readBidHistoryPage(answer->text());
}

// The page's rows that carry a price: not retracted, amount and time shown, in time order.
QList<PriceStep> stepsOfPage(const BidHistory& page)
{
    QList<PriceStep> steps;
    for (const SiteBid& bid : page.bids)
        if (!bid.retracted && bid.amountCents && bid.time.isValid())
            steps.append({ DateText::wallClockMs(bid.time), *bid.amountCents, bid.bidder });
    std::stable_sort(
        steps.begin(), steps.end(), [](const PriceStep& a, const PriceStep& b) { return a.atMs < b.atMs; });
    return steps;
}

// The simulator's own record of the bids that stand, to the second the page shows.
QList<qint64> standingBidSeconds(const SimRun& sim)
{
    QList<qint64> seconds;
    const QJsonArray history
        = sim.get(QStringLiteral("auctions/") + QString::fromLatin1(kItem)).object().value(u"history").toArray();
    for (const QJsonValue& bid : history)
        if (!bid.toObject().value(u"retracted").toBool())
            seconds.append(static_cast<qint64>(bid.toObject().value(u"at_ms").toDouble()) / 1000 * 1000);
    std::sort(seconds.begin(), seconds.end());
    return seconds;
}

QList<qint64> stepSeconds(const PriceChart& chart)
{
    QList<qint64> seconds;
    for (const PriceStep& step : chart.steps)
        seconds.append(step.atMs);
    return seconds;
}

} // namespace

TEST(ItemWindow, ChartFollowsTheSitesBidHistoryAndMarksTheProgramsBid)
{
    Lifecycle::resetForTests();
    Q_INIT_RESOURCE(resources);
    TempEnvironment env;
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
    ASSERT_FALSE(seedFile.isEmpty());
    SimRun sim({ QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim.started());
    const QString item = QString::fromLatin1(kItem);
    SettingsStore store(env.storePath());
    pointSitesAt(store, sim.base());
    ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
    store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("S: 45.00"));
    store.writeText(Keys::item(item), QStringLiteral("Group"), QStringLiteral("Clocks"));

    Application app;
    ASSERT_TRUE(app.start(QStringLiteral("/show")));
    MainWindow& window = app.mainWindow();
    WatchListModel& model = app.model();
    auto readAll = [&] {
        // A click while a read of a row goes on is not taken: wait it out.
        ASSERT_TRUE(waitUntil([&] { return !window.busy(); }, 30));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton); // "Update All"
    };
    readAll();
    ASSERT_TRUE(waitUntil(
        [&] {
            return model.findPendingRow() == 0 && model.findUpdatingRow() == 0
                && model.cell(1, Column::Price) != QLatin1String("?");
        },
        30));

    // Items > Item Window, for the selected row; Ctrl+I is its key.
    QAction* entry = window.findChild<QAction*>(QStringLiteral("ItemWindow"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Item &Window"));
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    window.selectRow(1);
    entry->trigger();
    ItemWindow* itemWindow = app.sideWindows().itemWindow(item);
    ASSERT_TRUE(itemWindow);
    EXPECT_EQ(itemWindow->objectName(), QStringLiteral("frmItem"));
    ASSERT_TRUE(waitUntil([&] { return itemWindow->historyReads() >= 1; }, 30));
    EXPECT_TRUE(itemWindow->isVisible());

    // The row's facts.
    auto label = [&](const char* name) { return itemWindow->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(label("lblItemTitle"), model.cell(1, Column::Title));
    EXPECT_EQ(label("lblItemPrice"), model.cell(1, Column::Price));
    EXPECT_EQ(label("lblItemHighBidder"), model.cell(1, Column::HighBidder));
    EXPECT_EQ(label("lblItemMaximum"), QStringLiteral("45.00"));
    EXPECT_EQ(label("lblItemGroup"), QStringLiteral("Clocks"));

    // The chart's points are the page's rows: every bid that stands, the
    // retracted one left out, each at its time with its amount.
    const BidHistory page = pageNow(app, store);
    ASSERT_TRUE(page.isBidHistoryPage);
    ASSERT_EQ(page.bids.size(), 3);
    EXPECT_EQ(std::count_if(page.bids.begin(), page.bids.end(), [](const SiteBid& b) { return b.retracted; }), 1);
    const PriceChart chart = itemWindow->chart();
    EXPECT_EQ(chart.steps, stepsOfPage(page));
    EXPECT_EQ(stepSeconds(chart), standingBidSeconds(sim));
    EXPECT_EQ(chart.maximumCents, 4500);
    EXPECT_FALSE(chart.snipeAtMs) << "the program has not bid";
    // Every row of the page in the list, the retracted one said so.
    auto* bidList = itemWindow->findChild<QTreeWidget*>(QStringLiteral("lstItemBids"));
    ASSERT_EQ(bidList->topLevelItemCount(), 3);
    int retractedLines = 0;
    for (int i = 0; i < bidList->topLevelItemCount(); ++i)
        retractedLines += bidList->topLevelItem(i)->text(ItemWindow::Note).isEmpty() ? 0 : 1;
    EXPECT_EQ(retractedLines, 1);

    // The program's bid leaves (its journal line) and the site records it: the
    // next read of the item page sees one bid more and the window reads the
    // history again.
    const qint64 siteNowMs
        = static_cast<qint64>(sim.get(QStringLiteral("state")).object().value(u"site_time_ms").toDouble());
    BidRecord sending;
    sending.kind = RecordKind::Sending;
    sending.run = QStringLiteral("run-1");
    sending.item = item;
    sending.amount = QStringLiteral("45.00");
    sending.sniping = true;
    sending.confirmationFound = true;
    sending.result = BidResult::Sending;
    sending.localTime = QDateTime::currentDateTime();
    const QDateTime sentAt = QDateTime::fromMSecsSinceEpoch(siteNowMs, Qt::UTC);
    sending.siteTime = QDateTime(sentAt.date(), sentAt.time());
    ASSERT_TRUE(BidJournal::append(BidJournal::defaultPath(), sending));
    const QJsonObject placed = sim.post(QStringLiteral("auctions/") + item + QStringLiteral("/bids"),
                                      QJsonDocument(QJsonObject { { "user", "anna77" }, { "max", "45.00" } }))
                                   .object();
    ASSERT_EQ(placed.value(u"result").toString(), QStringLiteral("high_bidder"));
    const int readsBefore = itemWindow->historyReads();
    readAll();
    ASSERT_TRUE(waitUntil(
        [&] { return itemWindow->historyReads() > readsBefore && itemWindow->chart().steps.size() == 3; }, 30));
    const BidHistory after = pageNow(app, store);
    const PriceChart followed = itemWindow->chart();
    EXPECT_EQ(followed.steps, stepsOfPage(after));
    EXPECT_EQ(stepSeconds(followed), standingBidSeconds(sim));
    EXPECT_EQ(followed.snipeAtMs, DateText::wallClockMs(sending.siteTime));
    ASSERT_TRUE(followed.arrivalAtMs);
    EXPECT_EQ(followed.steps.last().bidder, QStringLiteral("anna77"));
    EXPECT_EQ(*followed.arrivalAtMs, followed.steps.last().atMs);
    EXPECT_EQ(label("lblItemHighBidder"), QStringLiteral("anna77"));

    // Light and dark: the chart is drawn on the palette's own base.
    for (const bool dark : { false, true }) {
        if (dark)
            itemWindow->setPalette(darkPalette());
        QWidget* chartWidget = itemWindow->findChild<PriceStepChart*>(QStringLiteral("chartItemPrice"));
        const QImage shot = chartWidget->grab().toImage();
        EXPECT_EQ(shot.pixelColor(2, shot.height() - 2), chartWidget->palette().color(QPalette::Base)) << dark;
        EXPECT_TRUE(itemWindow->grab().save(
            artifactPath(dark ? QStringLiteral("item-window-dark") : QStringLiteral("item-window-light"))));
    }

    // Opening it again raises the same window.
    entry->trigger();
    EXPECT_EQ(app.sideWindows().itemWindow(item), itemWindow);

    // Closed, a double click on the item's Bid History line opens it again.
    itemWindow->close();
    ASSERT_TRUE(waitUntil([&] { return app.sideWindows().itemWindow(item) == nullptr; }, 10));
    app.sideWindows().showBidHistory();
    QTreeWidget* history = app.sideWindows().bidHistory()->list();
    ASSERT_TRUE(waitUntil([&] { return history->topLevelItemCount() > 0; }, 10));
    QTreeWidgetItem* line = history->topLevelItem(0);
    ASSERT_EQ(line->text(BidHistoryWindow::Item), item);
    const QRect at = history->visualItemRect(line);
    // As the mouse gives it: the press before it picks the line.
    QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(history->viewport(), Qt::LeftButton, {}, at.center());
    ItemWindow* reopened = app.sideWindows().itemWindow(item);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(waitUntil([&] { return reopened->historyReads() >= 1 && reopened->chart().steps.size() == 3; }, 30));
}
