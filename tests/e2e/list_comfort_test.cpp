// The watch list as a user sees it on screen, read from the simulated site:
// long item numbers, four-figure prices and full end times at the window's
// default size, sorting by price, and a window made larger.
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const char* kSeed = R"({
  "accounts": [ { "user": "anna77", "password": "pw-anna" }, { "user": "bob_b", "password": "pw-bob" } ],
  "auctions": [
    { "item": 123456789012, "title": "Mahogany Writing Desk With Brass Fittings", "start_price": "1234.56",
      "ends_in_seconds": 86000 },
    { "item": 998877665544, "title": "Blue Glass Vase", "start_price": "122.50", "ends_in_seconds": 7200,
      "bids": [ { "user": "bob_b", "max": "130.00" } ] },
    { "item": 4711, "title": "Tea Set", "start_price": "15.00", "ends_in_seconds": 3600 },
    { "item": 300200100999, "title": "Pocket Watch", "start_price": "9.99", "ends_in_seconds": 600 }
  ]
})";

// The window alone, as drawn on the display: other tests' windows on the same
// display stay out of the picture.
bool windowShot(QWidget& window, const QString& name)
{
    QString folder = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(ListComfort, LongNumbersPricesAndEndTimesShowUncutAndAResizedWindowGivesTheListTheRoom)
{
    Lifecycle::resetForTests();
    Q_INIT_RESOURCE(resources); // the logo and icons, as the program has them
    TempEnvironment env;
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
    ASSERT_FALSE(seedFile.isEmpty());
    SimRun sim({ QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim.started());
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim.base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
        for (const char* item : { "4711", "998877665544", "123456789012", "300200100999" })
            store.writeText(Keys::item(QString::fromLatin1(item)), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
        store.writeText(
            Keys::item(QStringLiteral("123456789012")), QStringLiteral("Mybid"), QStringLiteral("S: 1,500.00"));
    }

    Application app;
    ASSERT_TRUE(app.start(QStringLiteral("/show")));
    MainWindow& window = app.mainWindow();
    WatchListModel& model = app.model();
    WatchListView* list = named<WatchListView>(window, "lstWatching");
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton); // "Update All"
    ASSERT_TRUE(waitUntil(
        [&] {
            return model.findPendingRow() == 0 && model.findUpdatingRow() == 0
                && model.cell(model.findRowOfItem(QStringLiteral("123456789012")), Column::Price)
                == QLatin1String("US $1,234.56");
        },
        20));

    // A new list: ascending by item number, shown in the header.
    EXPECT_EQ(model.cell(1, Column::Item), QStringLiteral("123456789012"));
    EXPECT_EQ(list->header()->sortIndicatorSection(), columnIndex(Column::Item));
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    // At the default size every cell of these columns shows whole, and no column is off to the side.
    EXPECT_EQ(window.size(), window.defaultSize());
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (const Column column : { Column::Item, Column::Price, Column::MyMaxBid, Column::Ends, Column::EndTime }) {
        for (int row = 1; row <= model.rowCount(); ++row) {
            const QString text = model.cell(row, column);
            EXPECT_GE(list->columnWidth(columnIndex(column)), list->fontMetrics().horizontalAdvance(text) + margins)
                << qPrintable(text);
        }
    }
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());

    // "Actual Bid" sorts by amount (the first click turns the ascending list round).
    QHeaderView* header = list->header();
    const int price = columnIndex(Column::Price);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(price) + header->sectionSize(price) / 2, header->height() / 2));
    QStringList prices;
    for (int row = 1; row <= model.rowCount(); ++row)
        prices << model.cell(row, Column::Price);
    EXPECT_EQ(prices.join(QLatin1Char(' ')), QStringLiteral("US $1,234.56 US $122.50 US $15.00 US $9.99"));
    list->selectRow(1);
    waitUntil([&] { return named<QLabel>(window, "Label3")->text().size() > QStringLiteral("Ebay Time: ").size(); }, 3);
    EXPECT_TRUE(windowShot(window, QStringLiteral("watch-list-default-size")));

    // Larger: the list grows with the window and the title column takes the width.
    const QSize listBefore = list->size();
    const int titleBefore = list->columnWidth(columnIndex(Column::Title));
    window.resize(window.size() + QSize(300, 260));
    waitUntil(
        [&] {
            return list->width() == listBefore.width() + 300 && list->height() == listBefore.height() + 260
                && list->columnWidth(columnIndex(Column::Title)) == titleBefore + 300;
        },
        10);
    EXPECT_EQ(list->width(), listBefore.width() + 300);
    EXPECT_EQ(list->height(), listBefore.height() + 260);
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Title)), titleBefore + 300);
    EXPECT_TRUE(windowShot(window, QStringLiteral("watch-list-resized")));
}
