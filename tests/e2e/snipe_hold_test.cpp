// "Don't Snipe after first Win." with the program's own windows in this
// process and the simulated site beside it: a won row holds every armed row
// back and says so; unchecking the box lets the next pass start the snipe; the
// program told to end during the countdown sends nothing more and saves the
// row's mode as it stands.
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kWonStop = QStringLiteral(" Won Item Present - Snip Disabled ");

const char* kSeed = R"({
  "offset_seconds": 10805,
  "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
  "auctions": [
    { "item": 4101, "title": "Pocket Watch", "start_price": "15.00", "ends_in_seconds": -600,
      "bids": [ { "user": "anna77", "max": "31.00" } ] },
    { "item": 4100, "title": "Pocket Watch, silver", "start_price": "10.00", "ends_in_seconds": 100 }
  ]
})";

int webBids(SimRun& sim)
{
    int count = 0;
    for (const QJsonValue& bid : sim.get(QStringLiteral("bids")).array())
        count += bid[QStringLiteral("source")].toString() == QLatin1String("web");
    return count;
}

} // namespace

TEST(SnipeHold, WonRowHoldsSnipesUntilUncheckedAndEndingMidCountdownSendsNothing)
{
    Lifecycle::resetForTests();
    TempEnvironment env;
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
    SimRun sim({ QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim.started());
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim.base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
        writeStopAfterWin(store, true);
        store.writeText(Keys::item(QStringLiteral("4101")), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
        store.writeText(Keys::item(QStringLiteral("4100")), QStringLiteral("Mybid"), QStringLiteral("S: 15"));
    }

    auto app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    MainWindow& window = app->mainWindow();
    WatchListModel& model = app->model();
    const auto cell = [&model](const char* item, Column c) {
        return model.cell(model.findRowOfItem(QString::fromLatin1(item)), c);
    };
    QLabel* status = named<QLabel>(window, "lblstatus3");

    // The won row is the bottom one, so it is read (and turns green) before
    // the armed row above it gets its end time and comes due.
    ASSERT_TRUE(waitUntil(
        [&] {
            return cell("4101", Column::Colour) == QLatin1String("65280") && cell("4100", Column::UpdateState) == "R"
                && status->text() == kWonStop;
        },
        30))
        << qPrintable(status->text()) << " " << qPrintable(cell("4101", Column::Colour));
    // Two more passes of the tick hold it back as well.
    for (int pass = 0; pass < 2; ++pass) {
        const QString clock = named<QLabel>(window, "Label3")->text();
        ASSERT_TRUE(waitUntil([&] { return named<QLabel>(window, "Label3")->text() != clock; }, 10));
    }
    EXPECT_EQ(cell("4100", Column::MyMaxBid), QStringLiteral("S: 15"));
    EXPECT_EQ(status->text(), kWonStop);
    EXPECT_FALSE(app->state().bidRunning);
    EXPECT_EQ(webBids(sim), 0);

    // The bid dialog on the armed row, opened as a user does: its fields come
    // from the row; Cancel leaves the row as it was.
    named<WatchListView>(window, "lstWatching")->selectRow(model.findRowOfItem(QStringLiteral("4100")));
    QString shownItem, shownMaximum;
    bool snipeSelected = false;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("frmBid"))
            return;
        shownItem = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->text();
        shownMaximum = dialog->findChild<QLineEdit*>(QStringLiteral("Text4"))->text();
        snipeSelected = dialog->findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked();
        screenshot(QStringLiteral("bid-dialog"), dialog->frameGeometry());
        dialog->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    window.findChild<QPushButton*>(QStringLiteral("Command5"))->click();
    EXPECT_EQ(shownItem, QStringLiteral("4100"));
    EXPECT_EQ(shownMaximum, QStringLiteral("15"));
    EXPECT_TRUE(snipeSelected);
    EXPECT_EQ(cell("4100", Column::MyMaxBid), QStringLiteral("S: 15"));

    // Unchecked: the next pass lets the snipe start (the run's statuses
    // replace the held one). Once it counts down, the user chooses Exit: the
    // program asks first, and the user says yes.
    bool countedDown = false;
    QString modeDuringRun;
    QString asked;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!countedDown && status->text().startsWith(QLatin1String(" Counting Down: "))) {
            countedDown = true;
            modeDuringRun = cell("4100", Column::MyMaxBid);
            QTimer::singleShot(100, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            emit app->tray().exitRequested();
        }
    });
    watch.start(20);
    named<QCheckBox>(window, "SnipCancel")->click();
    ASSERT_FALSE(named<QCheckBox>(window, "SnipCancel")->isChecked());
    EXPECT_TRUE(waitUntil([&] { return countedDown && !app->state().bidRunning; }, 60)) << qPrintable(status->text());
    watch.stop();
    EXPECT_EQ(modeDuringRun, QStringLiteral("B: 15"));
    EXPECT_TRUE(asked.contains(QLatin1String("Exit anyway?"))) << qPrintable(asked);

    // Nothing reached the site, and the snipe was saved armed again for the next start.
    EXPECT_EQ(webBids(sim), 0);
    app.reset();
    SettingsStore store(env.storePath());
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("4100")), QStringLiteral("Mybid")), QStringLiteral("S: 15"));
    // The journal says the run was cut short.
    QFile journal(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(journal.readAll());
    EXPECT_EQ(lines.count(QLatin1String(" item=4100 ")), 1) << qPrintable(lines);
    EXPECT_TRUE(lines.contains(QLatin1String(" item=4100 amount=15 mode=snipe "))) << qPrintable(lines);
    EXPECT_TRUE(lines.contains(
        QLatin1String(" form=missing submitted=no answer=\"\" outcome=cancelled reason=\"Quillet Sniper was ending\"")))
        << qPrintable(lines);
    Lifecycle::resetForTests();
}
