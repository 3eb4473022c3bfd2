// What the watch list shows after a colouring tick: every row painted in the
// colour of its own Color cell, read from the pixels the view draws.
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/ItemPages.h"
#include "support/LoopbackHttpServer.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kUser = QStringLiteral("anna77");

class RowPaintingTest : public ::testing::Test {
protected:
    void SetUp() override { Lifecycle::resetForTests(); }

    void TearDown() override
    {
        app.reset();
        Lifecycle::resetForTests();
    }

    TempEnvironment env;
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(RowPaintingTest, EveryRowShowsTheColourOfItsOwnColorCellAfterAColouringTick)
{
    // Neighbouring rows differ, so a row painted from any other row shows.
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char* item;
        QDateTime end;
        bool userIsHighBidder;
        quint32 colour;
    } rows[] = {
        { "101", now.addDays(1), false, RowColours::kWhite },
        { "102", now.addDays(-1), false, RowColours::kRed },
        { "103", now.addDays(1), true, RowColours::kCyan },
        { "104", now.addDays(-1), true, RowColours::kGreen },
        { "105", now.addDays(-1), false, RowColours::kRed },
        { "106", now.addDays(1), true, RowColours::kCyan },
    };
    // The rows are read at start-up from these pages: a win counts only from
    // a read made after the end.
    LoopbackHttpServer site;
    for (const auto& r : rows) {
        site.route("/aw-cgi/eBayISAPI.dll?ViewItem&item=" + QByteArray(r.item),
            HttpResponse::page(itemPage(r.end, r.userIsHighBidder ? kUser : QStringLiteral("someone_else"))));
    }
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite()); // the clock stays at the local one
        store.writeText(Keys::kSites, QStringLiteral("Item"), site.url({}));
        writeLogin(store, kUser, QStringLiteral("pw"));
        for (const auto& r : rows) {
            const QString key = Keys::item(QString::fromLatin1(r.item));
            store.writeText(key, QStringLiteral("Title"), QStringLiteral("Item ") + QString::fromLatin1(r.item));
            store.writeText(key, QStringLiteral("Endtime"), DateText::toCellText(r.end));
        }
    }
    app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    MainWindow& w = app->mainWindow();
    WatchListModel& model = app->model();
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(rows)));
    QDeadlineTimer deadline(std::chrono::seconds(20));
    while (named<QLabel>(w, "lblstatus1")->text() != QLatin1String(" Ready ") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(named<QLabel>(w, "lblstatus1")->text(), QStringLiteral(" Ready "));
    for (int i = 1; i <= model.rowCount(); ++i) {
        const auto& r = rows[i - 1];
        ASSERT_EQ(model.cell(i, Column::Item), QString::fromLatin1(r.item));
        ASSERT_EQ(model.cell(i, Column::HighBidder), r.userIsHighBidder ? kUser : QStringLiteral("someone_else"));
    }

    WatchListView* list = named<WatchListView>(w, "lstWatching");
    list->selectionModel()->clear(); // the selection colour would cover a row
    w.resize(w.width(), std::max(w.height(), 500));
    QCoreApplication::processEvents();

    app->colourTimer().stop();
    QMetaObject::invokeMethod(&app->colourTimer(), "timeout");
    const QImage shot = list->viewport()->grab().toImage();
    for (int i = 1; i <= model.rowCount(); ++i) {
        const quint32 cellColour = colourOfCell(model.cell(i, Column::Colour));
        EXPECT_EQ(cellColour, rows[i - 1].colour) << "row " << i << " was coloured by the wrong rule";
        // The far end of the title cell: past the text, clear of the cell's edges.
        const QRect cell = list->visualRect(model.index(i - 1, columnIndex(Column::Title)));
        ASSERT_TRUE(shot.rect().contains(cell)) << "row " << i << " is not in view";
        const QPoint probe(cell.right() - 3, cell.center().y());
        EXPECT_EQ(QColor(shot.pixel(probe)), colourFromNumber(cellColour))
            << "row " << i << " (item " << rows[i - 1].item << ") is painted "
            << QColor(shot.pixel(probe)).name().toStdString() << ", its Color cell says "
            << colourFromNumber(cellColour).name().toStdString();
    }
}
