// Adding auctions to the watch list as a user does, with the program's own
// windows in this process and the simulated site as a separate process: by
// number in the add box, and by dropping a link from a real search result page.
#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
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
#include "support/TransferWait.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Seeds one account and two auctions; the test adds item 2001 by number and item 2002 through a
// dropped search link.
const char* kSeed = R"({
  "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
  "auctions": [
    { "item": 2001, "title": "Blue Glass Vase", "start_price": "5.00", "ends_in_seconds": 7200 },
    { "item": 2002, "title": "Green Glass Vase", "start_price": "7.00", "ends_in_seconds": 3600 }
  ]
})";

} // namespace

TEST(Adding, ByNumberAndByDroppingASearchResultLink)
{
    // Resets process-wide lifecycle state so the in-process Application below can start.
    Lifecycle::resetForTests();
    TempEnvironment env;
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
    ASSERT_FALSE(seedFile.isEmpty());
    // The simulated site runs as its own process, loaded from the seed file just written.
    SimRun sim({ QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim.started());
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim.base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
    }

    // The link a user would drag: from the site's own search result page.
    NetworkSession session;
    HttpTransfer transfer(session);
    // Fetches the site's search results for "Green" and blocks until the transfer finishes.
    const HttpTransfer::Result results = test::fetchAndWait(
        transfer, sim.base() + QStringLiteral("/search/search.dll?MfcISAPICommand=GetResult&query=Green"));
    ASSERT_TRUE(results.ok) << qPrintable(results.error);
    const QRegularExpressionMatch link
        = QRegularExpression(QStringLiteral("href=\"([^\"]*QQitemZ2002QQ[^\"]*)\"")).match(results.text());
    ASSERT_TRUE(link.hasMatch());

    Application app;
    ASSERT_TRUE(app.start(QStringLiteral("/show")));
    MainWindow& window = app.mainWindow();
    WatchListModel& model = app.model();

    // The add box is cleared so that only the typed text is in it; the spaces around the number
    // must not stop it from being added as 2001.
    named<QLineEdit>(window, "Text1")->clear();
    QTest::keyClicks(named<QLineEdit>(window, "Text1"), QStringLiteral(" 2001 "));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    // The item added first is expected at row 1 of the model.
    ASSERT_EQ(model.findRowOfItem(QStringLiteral("2001")), 1);

    QMimeData data;
    data.setText(link.captured(1));
    QWidget* viewport = named<WatchListView>(window, "lstWatching")->viewport();
    // The drop point is centred horizontally and 5 px above the viewport's bottom edge.
    const QPointF inside(viewport->width() / 2.0, viewport->height() - 5.0);
    // A drag-enter event is sent before the drop, as a real drag would send one, and carries the
    // same mime data.
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // The dropped link must give a row for 2002 within five seconds.
    ASSERT_TRUE(waitUntil([&] { return model.findRowOfItem(QStringLiteral("2002")) > 0; }, 5));

    // Both new rows are read from the site, one per tick of the two-second timer.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The wait ends when no row is pending or updating and item 2002's title has been
            // read; the stored title shows hyphens where the seed's title has spaces.
            return model.findPendingRow() == 0 && model.findUpdatingRow() == 0
                && model.cell(model.findRowOfItem(QStringLiteral("2002")), Column::Title)
                == QLatin1String("Green-Glass-Vase");
        },
        20));
    EXPECT_EQ(
        model.cell(model.findRowOfItem(QStringLiteral("2001")), Column::Title), QStringLiteral("Blue-Glass-Vase"));

    // A fresh store reads the saved items key to show that both additions reached disk.
    SettingsStore store(env.storePath());
    const QStringList stored = store.subkeys(Keys::kItems);
    EXPECT_TRUE(stored.contains(QStringLiteral("2001")));
    EXPECT_TRUE(stored.contains(QStringLiteral("2002")));
}
