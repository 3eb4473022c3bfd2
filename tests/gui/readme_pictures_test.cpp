// The pictures of the README, drawn from the program's own windows at the
// desktop's default font: the main window with rows in each state, the tray
// menu, the bid dialog on an armed row and the setup dialog. They go to
// $QUILLET_TEST_ARTIFACTS, from where docs/ takes them.
#include "bidding/ui/BidDialog.h"
#include "common/DateText.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"
#include "store/SettingsStore.h"
#include "support/NamedChild.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/WatchListModel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Saves the picture when artifacts are wanted; the picture must hold something.
void keep(const QPixmap& picture, const char* name)
{
    // A failed assertion here returns from this helper only, so the test still goes on to grab its
    // remaining pictures; a picture no wider than 50 pixels counts as empty.
    ASSERT_FALSE(picture.isNull()) << name;
    ASSERT_GT(picture.width(), 50) << name;
    // Without the variable set nothing is written and the test only checks that each window draws
    // something; with it, each picture is saved as readme- followed by its name in that directory.
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty()) {
        EXPECT_TRUE(picture.save(artifacts + QStringLiteral("/readme-") + QString::fromLatin1(name))) << name;
    }
}

// Two passes, so that events posted while the first pass runs are handled as well before a window
// is grabbed.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

TEST(ReadmePictures, TheWindowsAsTheProgramShowsThemToday)
{
    WatchListModel model;
    const struct {
        const char* item;
        const char* title;
        const char* price;
        const char* ends;
        const char* bidder;
        quint32 colour;
        const char* maximum;
    } rows[] = {
        { "320145678901", "Art-Deco table lamp, brass", "US $24.50", "1 day 3 hours", "lampfan", RowColours::kWhite,
            "W: 0" },
        { "320145678902", "Pocket watch, silver, 1910", "US $61.00", "4 hours 12 mins", "demo", RowColours::kCyan,
            "S: 80.00" },
        { "320145678903", "Fountain pen, green marble", "US $35.00", "12 mins 5 secs", "penpal", RowColours::kWhite,
            "S: 40.00" },
        { "320145678904", "Vinyl record, first press", "US $18.00", "Ended", "demo", RowColours::kGreen, "E: 20.00" },
        { "320145678905", "Camera lens 50mm f/1.8", "US $92.00", "Ended", "shutterbug", RowColours::kRed, "E: 85.00" },
    };
    // Each row ends five hours before the row above it, so the five read rows span twenty hours of
    // end times.
    QDateTime end(QDate(2026, 12, 18), QTime(21, 40, 0));
    for (const auto& r : rows) {
        WatchRow row
            = WatchRow::added(QString::fromLatin1(r.item), QString::fromLatin1(r.title), QString::fromLatin1(r.price));
        model.appendRow(row);
        // Rows are numbered from 1: right after an append the row count is the new row's number,
        // so the first row is set through 1 and the fifth through 5.
        const int at = model.rowCount();
        model.setCells(at,
            { { Column::Ends, QString::fromLatin1(r.ends) }, { Column::HighBidder, QString::fromLatin1(r.bidder) },
                { Column::Bids, QStringLiteral("7") }, { Column::EndTime, DateText::toCellText(end) } });
        end = end.addSecs(-5 * 3600);
        // The maximum is parsed from the cell text given in the row's maximum field.
        model.setMaxBid(at, MaxBid::fromCell(QString::fromLatin1(r.maximum)));
        model.setUpdateState(at, UpdateState::Read);
        model.setColour(at, r.colour);
    }
    // A sixth row whose read failed, so the main window picture also shows that state with its
    // reason.
    model.appendRow(WatchRow::added(QStringLiteral("320145678906"), QStringLiteral("?"), QStringLiteral("?")));
    model.markReadFailed(model.rowCount(), QStringLiteral("no auction with this number"));

    MainWindow window(model);
    // Fixed texts, so the status bar in the picture does not vary between runs.
    window.setSiteClockText(QStringLiteral("Ebay Time: 17.12.2026 20:14:05"));
    window.setUpdateStatus(QStringLiteral(" Ready "));
    window.setClockStatus(QStringLiteral("Clock in step with the site"));
    window.setBidStatus(QStringLiteral("Next snipe in 12 mins"));
    window.show();
    window.resize(window.width(), 430);
    // A selected row is part of the picture as well.
    named<WatchListView>(window, "lstWatching")->selectRow(4);
    settle();
    keep(window.grab(), "main-window.png");

    TrayIcon tray;
    QMenu* menu = tray.menu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->text();
    // The entries are joined with '|' so that a failure prints the whole menu.
    EXPECT_TRUE(entries.join(QLatin1Char('|')).contains(QStringLiteral("Bid History")))
        << entries.join(QLatin1Char('|')).toStdString();
    // The menu is popped up so that it is laid out and drawn before the grab, then hidden so it
    // does not stay open while the dialogs are grabbed.
    menu->popup(QPoint(0, 0));
    settle();
    keep(menu->grab(), "tray-menu.png");
    menu->hide();

    BidDialog bid(model, [] { return 2; });
    bid.show();
    settle();
    keep(bid.grab(), "bid-dialog.png");

    TempEnvironment env;
    SettingsStore store(env.storePath());
    SetupDialog setup(store);
    setup.show();
    // The fields are filled after the dialog is shown, so its picture shows them holding these
    // values.
    named<QLineEdit>(setup, "userNameBox")->setText(QStringLiteral("demo"));
    named<QLineEdit>(setup, "minutesBox")->setText(QStringLiteral("1"));
    named<QLineEdit>(setup, "secondsBox")->setText(QStringLiteral("30"));
    settle();
    keep(setup.grab(), "setup-dialog.png");
}
