// What the user is told about each bid run, with the simulated site beside
// the program: the journal's outcome, the row's mode and note, and the notice
// in the window when the desktop has no notification area. A snipe set in the
// bid dialog is on disk at once and is placed after a kill and a restart.
#include "bidding/BidResult.h"
#include "bidding/BidRuns.h"
#include "bidding/ui/BidRunner.h"
#include "bidding/ui/BiddingController.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Matches the first account in the seed; Site writes this login into the store.
const QString kUser = QStringLiteral("anna77");
const QString kPassword = QStringLiteral("pw-anna");
// This environment variable marks a run as the child process and names its item.
const char* kChildSwitch = "QUILLET_SURVIVAL_CHILD";

// Splices the caller's auction objects into a seed that holds the user's account and the rival's.
QByteArray seedOf(const QString& auctions)
{
    return QStringLiteral(R"({
  "offset_seconds": 10805,
  "accounts": [ { "user": "anna77", "password": "pw-anna" }, { "user": "rival_ruth", "password": "pw-ruth" } ],
  "auctions": [ %1 ]
})")
        .arg(auctions)
        .toUtf8();
}

// A simulated site and a store pointed at it, lead time 10 s.
struct Site {
    // When the simulated site fails to start, the constructor returns without writing the store;
    // each test checks sim->started() first.
    Site(const QString& auctions, const QString& password = kPassword)
    {
        sim = std::make_unique<SimRun>(QStringList {
            QStringLiteral("--seed"), writeFile(env.root() + QStringLiteral("/seed.json"), seedOf(auctions)) });
        if (!sim->started())
            return;
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        writeLogin(store, kUser, password);
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
    }

    // Writes the item's bid setting straight into the store under the "Mybid" value, in the same
    // text form the rows show.
    void setMode(const QString& item, const QString& mode)
    {
        SettingsStore store(env.storePath());
        store.writeText(Keys::item(item), QStringLiteral("Mybid"), mode);
    }

    // Reads the setting back from disk, which shows what survives without an orderly end.
    QString storedMode(const QString& item)
    {
        SettingsStore store(env.storePath());
        return store.readText(Keys::item(item), QStringLiteral("Mybid"));
    }

    // The journal's lines about the item, oldest first.
    QStringList journalLines(const QString& item) const
    {
        // Returns an empty list when the journal does not exist yet.
        QFile file(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList found;
        // The space on each side of the item stops 5401 from matching 54010.
        const QString key = QStringLiteral(" item=") + item + QLatin1Char(' ');
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.contains(key))
                found << line;
        }
        return found;
    }

    // The journal's last line about the item's run, empty when there is none. The
    // auction's result, read after the end, is a line of its own (resultLine).
    QString journalLine(const QString& item) const
    {
        QStringList lines = journalLines(item);
        // Result lines are dropped, so the last remaining line is the run's own latest outcome or
        // follow-up.
        lines.removeIf([](const QString& line) { return line.contains(QLatin1String(" followup=result")); });
        return lines.isEmpty() ? QString() : lines.last();
    }

    // The site holds its answer to the next confirmation (the bid is placed at once).
    void holdTheConfirmation(int ms)
    {
        // count 1 limits the hold to a single matching POST; ms is how long the answer is held.
        sim->post(QStringLiteral("faults"),
            QJsonDocument(QJsonObject { { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll") },
                { QStringLiteral("method"), QStringLiteral("POST") },
                { QStringLiteral("body"), QStringLiteral("MfcISAPICommand=MakeBid") },
                { QStringLiteral("mode"), QStringLiteral("hold") }, { QStringLiteral("count"), 1 },
                { QStringLiteral("ms"), ms } }));
    }

    void setLeadSeconds(const QString& seconds)
    {
        SettingsStore store(env.storePath());
        writeLeadTime(store, QStringLiteral("0"), seconds);
    }

    // Counts only bids the site recorded from the web form for this item; the bool adds as 0 or 1.
    int webBids(const QString& item) const
    {
        int count = 0;
        // The item is read through a QVariant so that a JSON number and a JSON string compare
        // alike.
        for (const QJsonValue& bid : sim->get(QStringLiteral("bids")).array())
            count += bid[QStringLiteral("item")].toVariant().toString() == item
                && bid[QStringLiteral("source")].toString() == QLatin1String("web");
        return count;
    }

    double msLeft(const QString& item) const
    {
        // Asks the simulated site how long the auction has left, in milliseconds.
        return sim->get(QStringLiteral("auctions/") + item).object()[QStringLiteral("time_left_ms")].toDouble();
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
};

QString dump(const QJsonObject& report)
{
    return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
}

// Opens the bid dialog on the item's row as a user does, and submits it with
// the option and (when given) the maximum.
void submitBidDialog(
    MainWindow& window, WatchListModel& model, const QString& item, const char* option, const QString& maximum = {})
{
    // The row is selected first, because the bid button acts on the selected row.
    named<WatchListView>(window, "lstWatching")->selectRow(model.findRowOfItem(item));
    // The dialog opens modally, so the button click below does not return until it closes. This
    // timer fires inside the dialog's own event loop to fill it in and submit it. When no bid
    // dialog is up, it does nothing.
    QTimer::singleShot(300, [option, maximum] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("frmBid"))
            return;
        dialog->findChild<QRadioButton*>(QString::fromLatin1(option))->click();
        if (!maximum.isEmpty())
            dialog->findChild<QLineEdit*>(QStringLiteral("Text4"))->setText(maximum);
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    // The click returns after the dialog has closed, so the row's new setting can be read right
    // away.
    window.findChild<QPushButton*>(QStringLiteral("Command5"))->click();
}

} // namespace

TEST(BidOutcomes, EachRunsOutcomeIsJournaledAndShownOnItsRow)
{
    Lifecycle::resetForTests();
    // Four cases: 5001 has no rival, 5002 faces a rival with a 50.00 maximum, 5003 is armed below
    // its start price, and 5004 is cancelled before it sends.
    Site site(QStringLiteral(R"(
    { "item": 5001, "title": "Oak Chest", "start_price": "10.00", "ends_in_seconds": 45 },
    { "item": 5002, "title": "Oak Chair", "start_price": "10.00", "ends_in_seconds": 50,
      "bids": [ { "user": "rival_ruth", "max": "50.00" } ] },
    { "item": 5003, "title": "Oak Table", "start_price": "10.00", "ends_in_seconds": 75 },
    { "item": 5004, "title": "Oak Stool", "start_price": "10.00", "ends_in_seconds": 60 })"));
    ASSERT_TRUE(site.sim->started());
    site.setMode(QStringLiteral("5001"), QStringLiteral("S: 30.00"));
    site.setMode(QStringLiteral("5002"), QStringLiteral("S: 30.00"));
    site.setMode(QStringLiteral("5003"), QStringLiteral("S: 5.00")); // below the start price
    site.setMode(QStringLiteral("5004"), QStringLiteral("S: 30.00"));

    // Held in a unique_ptr so the Application can be destroyed before the lifecycle is reset at
    // the end of the test.
    auto app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    MainWindow& window = app->mainWindow();
    WatchListModel& model = app->model();
    // Reads the row's My Max Bid cell, which shows the item's bid setting.
    const auto mode = [&model](const char* item) {
        return model.cell(model.findRowOfItem(QString::fromLatin1(item)), Column::MyMaxBid);
    };

    // Set to watch during its countdown: the run is cancelled and nothing goes.
    // Every run asked for has started: a run starting closes the bid dialog.
    ASSERT_TRUE(waitUntil(
        [&] {
            BiddingController* bidding = app->bidding();
            // The dialog is opened only once 5004's run has started and every run asked for has a
            // runner, so that the dialog cannot be closed by a run starting.
            return mode("5004") == QLatin1String("B: 30.00") && bidding && bidding->runner()
                && bidding->runner()->count() == bidding->runs().count();
        },
        60))
        << qPrintable(mode("5004"));
    // Option3 is the choice that turns the setting into W: 30.00.
    submitBidDialog(window, model, QStringLiteral("5004"), "Option3");
    EXPECT_EQ(mode("5004"), QStringLiteral("W: 30.00"));

    // The maximum below the price ends its run when the bid page says so.
    double tooLowSeenWithMsLeft = -1;
    const bool allEnded = waitUntil(
        [&] {
            // Records, once, how much time 5003 had left when its first journal line appeared.
            if (tooLowSeenWithMsLeft < 0 && !site.journalLine(QStringLiteral("5003")).isEmpty())
                tooLowSeenWithMsLeft = site.msLeft(QStringLiteral("5003"));
            for (const char* item : { "5001", "5002", "5003", "5004" }) {
                if (site.journalLine(QString::fromLatin1(item)).isEmpty())
                    return false;
            }
            // All four items must have a journal line and no bid may still be running.
            return !app->state().bidRunning;
        },
        150);
    // Joins the row settings and the status label into a single string for the failure message.
    const QString modes = QStringList { mode("5001"), mode("5002"), mode("5003"), mode("5004"),
        named<QLabel>(window, "lblstatus3")->text() }
                              .join(QStringLiteral(" | "));
    ASSERT_TRUE(allEnded) << qPrintable(modes);
    // Told at the run's first look at the bid page, long before its moment
    // (12 s before the end), with nothing sent.
    EXPECT_GT(tooLowSeenWithMsLeft, 32'000);

    const struct {
        const char* item;
        BidResult result;
        const char* mode;
        int webBids;
        const char* submitted;
    } cases[] = {
        { "5001", BidResult::HighBidder, "E: 30.00", 1, "submitted=yes" },
        { "5002", BidResult::Outbid, "E: 30.00", 1, "submitted=yes" },
        { "5003", BidResult::TooLow, "E: 5.00", 0, "submitted=no" },
        { "5004", BidResult::Cancelled, "W: 30.00", 0, "submitted=no" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item);
        const QString line = site.journalLine(item);
        EXPECT_TRUE(line.contains(QStringLiteral(" outcome=") + resultCode(c.result))) << qPrintable(line);
        EXPECT_TRUE(line.contains(QLatin1String(c.submitted))) << qPrintable(line);
        EXPECT_EQ(mode(c.item), QString::fromLatin1(c.mode));
        // Once the auction's result is read after its end, the note says it instead.
        const QString note = model.note(item);
        if (note.startsWith(QLatin1String("Won for ")) || note.startsWith(QLatin1String("Lost: ")))
            EXPECT_EQ(c.webBids, 1) << qPrintable(note);
        else
            EXPECT_EQ(note, resultWords(c.result));
        EXPECT_EQ(site.webBids(item), c.webBids);
    }
    // Every change of mode is on disk already, before any orderly end.
    EXPECT_EQ(site.storedMode(QStringLiteral("5004")), QStringLiteral("W: 30.00"));
    EXPECT_EQ(site.storedMode(QStringLiteral("5001")), QStringLiteral("E: 30.00"));
    // The Application is destroyed first, then the lifecycle is reset for later tests in the same
    // process.
    app.reset();
    Lifecycle::resetForTests();
}

TEST(BidOutcomes, ARefusedSignInIsToldAtOnceInTheWindowWhenThereIsNoTray)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
    // Uses a display with no notification area, so notices must appear in the window.
    PrivateDisplay display(false);
    ASSERT_TRUE(display.ready());
    // A wrong password in the store makes the site refuse the sign-in.
    Site site(
        QStringLiteral(R"({ "item": 5101, "title": "Tin Robot", "start_price": "10.00", "ends_in_seconds": 110 })"),
        QStringLiteral("not-the-password"));
    ASSERT_TRUE(site.sim->started());
    site.setMode(QStringLiteral("5101"), QStringLiteral("S: 30.00"));
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    double msLeft = 0;
    // Once the row has ended its run, records the time left and waits for a window message.
    const QJsonObject report = waitFor(program, 60, [&](const QJsonObject& r) {
        if (rowOf(r, QStringLiteral("5101"))[QStringLiteral("My Max Bid")].toString() != QLatin1String("E: 30.00"))
            return false;
        msLeft = site.msLeft(QStringLiteral("5101"));
        return !r[QStringLiteral("messages")].toArray().isEmpty();
    });
    ASSERT_EQ(
        rowOf(report, QStringLiteral("5101"))[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(dump(report));
    // Saves a picture of the notice shown in the window.
    screenshot(QStringLiteral("bid-outcome-notice"));
    // Told long before the moment, 12 s before the end.
    EXPECT_GT(msLeft, 40'000);
    EXPECT_FALSE(report[QStringLiteral("tray")].toBool());
    const QJsonArray messages = report[QStringLiteral("messages")].toArray();
    ASSERT_EQ(messages.size(), 1) << qPrintable(dump(report));
    // The message starts with the program's name, then a bar, then the notice text.
    EXPECT_TRUE(messages[0].toString().startsWith(
        QLatin1String("Quillet Sniper|Snipe of 30.00 on item 5101: The site refused the sign-in.")))
        << qPrintable(messages[0].toString());
    EXPECT_EQ(rowOf(report, QStringLiteral("5101"))[QStringLiteral("Note")].toString(),
        resultWords(BidResult::SignInRefused));
    const QString line = site.journalLine(QStringLiteral("5101"));
    EXPECT_TRUE(line.contains(QLatin1String("outcome=signin-refused"))) << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String("submitted=no"))) << qPrintable(line);
    EXPECT_EQ(site.webBids(QStringLiteral("5101")), 0);
    // The password went nowhere but into the sign-in form's body.
    EXPECT_FALSE(line.contains(QLatin1String("not-the-password")));
    EXPECT_FALSE(program.errorOutput().contains(QLatin1String("not-the-password")));
    EXPECT_TRUE(program.terminate());
}

TEST(BidOutcomes, SnipesEndingTogetherAreEachToldByTheTray)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
    PrivateDisplay display(true);
    ASSERT_TRUE(display.ready());
    // Both auctions end 40 s in; 5402's rival maximum of 50.00 outbids 31.00.
    Site site(QStringLiteral(R"(
    { "item": 5401, "title": "Tin Boat", "start_price": "10.00", "ends_in_seconds": 40 },
    { "item": 5402, "title": "Tin Car", "start_price": "10.00", "ends_in_seconds": 40,
      "bids": [ { "user": "rival_ruth", "max": "50.00" } ] })"));
    ASSERT_TRUE(site.sim->started());
    site.setMode(QStringLiteral("5401"), QStringLiteral("S: 30.00"));
    site.setMode(QStringLiteral("5402"), QStringLiteral("S: 31.00"));
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    const auto ended = [](const QJsonObject& r) {
        return rowOf(r, QStringLiteral("5401"))[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 30.00")
            && rowOf(r, QStringLiteral("5402"))[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 31.00");
    };
    const QJsonObject report = waitFor(program, 90, ended);
    ASSERT_TRUE(ended(report)) << qPrintable(dump(report));
    ASSERT_TRUE(report[QStringLiteral("tray")].toBool()) << qPrintable(dump(report));
    // One message at a time by the icon: the last one names both outcomes.
    const QString message = report[QStringLiteral("trayIcon")][QStringLiteral("message")].toString();
    EXPECT_TRUE(message.contains(QLatin1String("Snipe of 30.00 on item 5401: You are the high bidder.")))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(QLatin1String("Snipe of 31.00 on item 5402: You were outbid.")))
        << qPrintable(message);
    EXPECT_TRUE(site.journalLine(QStringLiteral("5401")).contains(QLatin1String("outcome=high-bidder")));
    EXPECT_TRUE(site.journalLine(QStringLiteral("5402")).contains(QLatin1String("outcome=outbid")));
    EXPECT_TRUE(program.terminate());
}

TEST(BidOutcomes, ASnipeCutShortByASignalIsJournaledAndArmedAgain)
{
    Site site(
        QStringLiteral(R"({ "item": 5501, "title": "Tin Plane", "start_price": "10.00", "ends_in_seconds": 80 })"));
    ASSERT_TRUE(site.sim->started());
    site.setMode(QStringLiteral("5501"), QStringLiteral("S: 20.00"));
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    // Waits until the status label shows the run counting down.
    const QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) {
        return r[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: "));
    });
    ASSERT_TRUE(report[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: ")))
        << qPrintable(dump(report));

    // terminate gives an orderly end, so the run is journaled as cancelled and the setting stays
    // S: 20.00, ready to arm again on the next start.
    EXPECT_TRUE(program.terminate());
    const QString line = site.journalLine(QStringLiteral("5501"));
    EXPECT_TRUE(line.contains(QLatin1String(" outcome=cancelled reason=\"Quillet Sniper was ending\"")))
        << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String(" amount=20.00 mode=snipe "))) << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String(" submitted=no "))) << qPrintable(line);
    EXPECT_EQ(site.storedMode(QStringLiteral("5501")), QStringLiteral("S: 20.00"));
    EXPECT_EQ(site.webBids(QStringLiteral("5501")), 0);
}

TEST(BidOutcomes, AConfirmationTheSiteHoldsPastTheEndIsNoAnswer)
{
    Site site(
        QStringLiteral(R"({ "item": 5201, "title": "Tin Drum", "start_price": "10.00", "ends_in_seconds": 45 })"));
    ASSERT_TRUE(site.sim->started());
    site.setMode(QStringLiteral("5201"), QStringLiteral("S: 30.00"));
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    // Seconds before the moment the site starts holding every request of the
    // bid service, the confirmation among them, until well after the end.
    QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) {
        const QString status = r[QStringLiteral("status3")].toString();
        // " Counting Down: " is 16 characters long, so mid(16) is the seconds count; the wait ends
        // at 6 s or fewer.
        return status.startsWith(QLatin1String(" Counting Down: ")) && status.mid(16).trimmed().toInt() <= 6;
    });
    ASSERT_TRUE(report[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: ")))
        << qPrintable(dump(report));
    // Three requests to the bid service are held 40 s each, which reaches past the 45 s end.
    site.sim->post(QStringLiteral("faults"),
        QJsonDocument(QJsonObject { { QStringLiteral("match"), QStringLiteral("/ws/eBayISAPI.dll") },
            { QStringLiteral("mode"), QStringLiteral("hang") }, { QStringLiteral("count"), 3 },
            { QStringLiteral("ms"), 40'000 } }));

    report = waitFor(program, 90, [](const QJsonObject& r) {
        return rowOf(r, QStringLiteral("5201"))[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 30.00");
    });
    ASSERT_EQ(
        rowOf(report, QStringLiteral("5201"))[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(dump(report));
    // Exactly one no-answer line is expected; on failure all of the item's lines are printed.
    const QStringList noAnswer = site.journalLines(QStringLiteral("5201")).filter(QStringLiteral(" outcome=no-answer"));
    ASSERT_EQ(noAnswer.size(), 1) << qPrintable(site.journalLines(QStringLiteral("5201")).join(QLatin1Char('\n')));
    // It left; whether it stands is not known yet.
    EXPECT_TRUE(noAnswer[0].contains(QLatin1String(" submitted=unanswered "))) << qPrintable(noAnswer[0]);
    // The site took the held confirmation only after the end: the ended page tells it lost.
    ASSERT_TRUE(waitUntil(
        [&] { return site.journalLine(QStringLiteral("5201")).contains(QLatin1String(" followup=end")); }, 90))
        << qPrintable(site.journalLines(QStringLiteral("5201")).join(QLatin1Char('\n')));
    // The follow-up read from the ended page is the last line and reports the auction lost.
    EXPECT_TRUE(site.journalLine(QStringLiteral("5201")).contains(QLatin1String(" outcome=lost ")))
        << qPrintable(site.journalLine(QStringLiteral("5201")));
    EXPECT_EQ(site.webBids(QStringLiteral("5201")), 0);
    EXPECT_TRUE(program.terminate());
}

TEST(BidOutcomes, AnAnswerHeldPastTheRunsWaitIsSentNotSeenAndTheEndedPageTellsTheWin)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
    PrivateDisplay display(false);
    ASSERT_TRUE(display.ready());
    const QString item = QStringLiteral("5501");
    Site site(
        QStringLiteral(R"({ "item": 5501, "title": "Tin Boat", "start_price": "10.00", "ends_in_seconds": 75 })"));
    ASSERT_TRUE(site.sim->started());
    // With a lead of 30 s on a 75 s auction, the confirmation goes about 45 s in; the 20 s hold
    // outlasts the run's wait.
    site.setLeadSeconds(QStringLiteral("30"));
    site.setMode(item, QStringLiteral("S: 30.00"));
    // The site places the bid at once and answers 20 s later, after the run has stopped waiting.
    site.holdTheConfirmation(20'000);
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    QJsonObject report = waitFor(program, 120, [&](const QJsonObject& r) {
        return rowOf(r, item)[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 30.00");
    });
    ASSERT_EQ(rowOf(report, item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(dump(report));
    const QStringList first = site.journalLines(item);
    const QStringList noAnswer = first.filter(QStringLiteral(" outcome=no-answer"));
    ASSERT_EQ(noAnswer.size(), 1) << qPrintable(first.join(QLatin1Char('\n')));
    EXPECT_TRUE(noAnswer[0].contains(QLatin1String(" submitted=unanswered "))) << qPrintable(noAnswer[0]);
    // The line must not claim the bid never went, since the site placed it.
    EXPECT_FALSE(noAnswer[0].contains(QLatin1String("submitted=no"))) << qPrintable(noAnswer[0]);
    // The message says it was sent, not that nothing reached the site.
    report = waitFor(program, 20, [](const QJsonObject& r) {
        return r[QStringLiteral("messages")]
            .toVariant()
            .toStringList()
            .join(QLatin1Char('\n'))
            .contains(QLatin1String("item 5501"));
    });
    const QString told = report[QStringLiteral("messages")].toVariant().toStringList().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QLatin1String("Snipe of 30.00 on item 5501: The bid was sent; the site's answer was "
                                            "not seen.")))
        << qPrintable(told);
    EXPECT_FALSE(told.contains(QLatin1String("No bid reached the site"))) << qPrintable(told);

    // After the end the ended item page tells the final truth, as a second line of the same run.
    ASSERT_TRUE(waitUntil([&] { return site.journalLine(item).contains(QLatin1String(" followup=end")); }, 90))
        << qPrintable(site.journalLines(item).join(QLatin1Char('\n')));
    const QString last = site.journalLine(item);
    EXPECT_TRUE(last.contains(QLatin1String(" outcome=won "))) << qPrintable(last);
    // Takes the run token: from " run=5501-7 amount=…", section 1 by spaces is "run=5501-7",
    // because section 0 is the empty text before the leading space.
    const QString run = noAnswer[0].mid(noAnswer[0].indexOf(QLatin1String(" run="))).section(QLatin1Char(' '), 1, 1);
    EXPECT_TRUE(run.startsWith(QLatin1String("run=5501-"))) << qPrintable(noAnswer[0]);
    // The follow-up must carry the same run token as the no-answer line, so both are tied to one
    // run.
    EXPECT_TRUE(last.contains(QLatin1Char(' ') + run + QLatin1Char(' '))) << qPrintable(last);
    // The held confirmation still placed exactly one bid.
    EXPECT_EQ(site.webBids(item), 1);
    report = waitFor(program, 20, [](const QJsonObject& r) {
        return r[QStringLiteral("messages")]
            .toVariant()
            .toStringList()
            .join(QLatin1Char('\n'))
            .contains(QLatin1String("The auction has ended: you won it."));
    });
    EXPECT_TRUE(report[QStringLiteral("messages")]
                    .toVariant()
                    .toStringList()
                    .join(QLatin1Char('\n'))
                    .contains(QLatin1String("Snipe of 30.00 on item 5501: The auction has ended: you won it.")))
        << qPrintable(dump(report));
    EXPECT_TRUE(program.terminate());
}

// Killed while the site holds the answer to its confirmation, and started
// again: the bid that went stands, nothing is sent again, and the user is
// told so. Gives the number of confirmations the site took for the item.
int killedAfterTheConfirmationAndStartedAgain(const QString& item, int endsInSeconds)
{
    Site site(QStringLiteral(R"({ "item": %1, "title": "Tin Horse", "start_price": "10.00", "ends_in_seconds": %2 })")
                  .arg(item)
                  .arg(endsInSeconds));
    // A function that returns a value cannot use ASSERT, so failure is recorded with EXPECT and
    // signalled by returning -1.
    EXPECT_TRUE(site.sim->started());
    if (!site.sim->started())
        return -1;
    // A 40 s lead on a 75 s auction sends the confirmation about 35 s in; its answer is held for 8
    // s.
    site.setLeadSeconds(QStringLiteral("40"));
    site.setMode(item, QStringLiteral("S: 30.00"));
    site.holdTheConfirmation(8'000);
    {
        ProgramRun first({ QStringLiteral("/show") });
        EXPECT_TRUE(first.waitUntilRunning()) << qPrintable(first.errorOutput());
        // The confirmation reached the site (its bid is placed); its answer is held.
        EXPECT_TRUE(waitUntil([&] { return site.webBids(item) == 1; }, 120)) << qPrintable(first.errorOutput());
        ::kill(static_cast<pid_t>(first.pid()), SIGKILL);
        EXPECT_TRUE(first.waitForExit(std::chrono::seconds(10)));
    }
    const QString sending = site.journalLine(item);
    // The journal's last line is still the sending line, and the stored setting shows B: 30.00.
    EXPECT_TRUE(sending.contains(QLatin1String(" outcome=sending "))) << qPrintable(sending);
    EXPECT_EQ(site.storedMode(item), QStringLiteral("B: 30.00"));

    ProgramRun second({ QStringLiteral("/show") });
    EXPECT_TRUE(second.waitUntilRunning()) << qPrintable(second.errorOutput());
    // Waits until the restarted program journals the restart follow-up and a window message names
    // the item.
    const QJsonObject report = waitFor(second, 60, [&](const QJsonObject& r) {
        return site.journalLine(item).contains(QLatin1String(" followup=restart"))
            && r[QStringLiteral("messages")].toVariant().toStringList().join(QLatin1Char('\n')).contains(item);
    });
    const QString line = site.journalLine(item);
    EXPECT_TRUE(line.contains(QLatin1String(" outcome=high-bidder "))) << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String(" followup=restart"))) << qPrintable(line);
    const QString run = sending.mid(sending.indexOf(QLatin1String(" run="))).section(QLatin1Char(' '), 1, 1);
    // The restart follow-up reuses the run token of the sending line from before the kill.
    EXPECT_TRUE(line.contains(QLatin1Char(' ') + run + QLatin1Char(' '))) << qPrintable(line);
    const QString told = report[QStringLiteral("messages")].toVariant().toStringList().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("Snipe of 30.00 on item %1: The bid sent before Quillet Sniper stopped "
                                             "stands: you are the high bidder.")
                                  .arg(item)))
        << qPrintable(dump(report));
    EXPECT_FALSE(told.contains(QLatin1String("No bid reached the site"))) << qPrintable(told);
    EXPECT_EQ(rowOf(report, item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(dump(report));
    // Nothing more goes, up to the auction's end.
    EXPECT_TRUE(waitUntil(
        [&] { return site.sim->get(QStringLiteral("auctions/") + item).object()[QStringLiteral("ended")].toBool(); },
        120));
    const int confirmations = site.webBids(item);
    // Only one sending line exists, so the restart never began a second send.
    EXPECT_EQ(site.journalLines(item).filter(QStringLiteral(" outcome=sending ")).size(), 1);
    EXPECT_TRUE(second.terminate());
    return confirmations;
}

TEST(BidOutcomes, AProgramKilledAfterItsConfirmationLeftNeverBidsAgainAndTellsTheTruth)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
    PrivateDisplay display(false);
    ASSERT_TRUE(display.ready());
    // QUILLET_KILL_RUNS repeats the kill-and-restart cycle, each time on a new item number from
    // 5401 upward; the default is one cycle.
    const int runs
        = qEnvironmentVariableIntValue("QUILLET_KILL_RUNS") > 0 ? qEnvironmentVariableIntValue("QUILLET_KILL_RUNS") : 1;
    int once = 0;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE(i);
        const int confirmations = killedAfterTheConfirmationAndStartedAgain(QString::number(5401 + i), 75);
        EXPECT_EQ(confirmations, 1);
        once += confirmations == 1;
    }
    // Prints how many cycles ended with exactly one confirmation.
    std::printf("confirmations: exactly one for %d of %d snipes\n", once, runs);
}

// Run as a child process by the test below: sets a snipe through the bid
// dialog, says so on its standard output, says when the run counts down, and
// goes on until it is killed.
TEST(BidOutcomes, SurvivalChild)
{
    // Skipped unless the parent test set the child switch.
    if (qEnvironmentVariableIsEmpty(kChildSwitch))
        GTEST_SKIP() << "runs only as the child of ASnipeSetInTheDialogSurvivesAKillAndIsPlacedAfterTheRestart";
    Lifecycle::resetForTests();
    Application app;
    ASSERT_TRUE(app.start(QStringLiteral("/show")));
    WatchListModel& model = app.model();
    const QString item = qEnvironmentVariable(kChildSwitch);
    // Waits until the item's update-state cell shows "R" before opening the dialog.
    ASSERT_TRUE(waitUntil(
        [&] { return model.cell(model.findRowOfItem(item), Column::UpdateState) == QLatin1String("R"); }, 60));
    // Option1 with a maximum of 20 turns into S: 20.00, which the parent waits for.
    submitBidDialog(app.mainWindow(), model, item, "Option1", QStringLiteral("20"));
    // stdout goes to a pipe and is buffered, so it is flushed for the parent to read the line
    // right away.
    std::printf("submitted %s\n", qPrintable(model.cell(model.findRowOfItem(item), Column::MyMaxBid)));
    std::fflush(stdout);
    ASSERT_TRUE(waitUntil(
        [&] {
            return named<QLabel>(app.mainWindow(), "lblstatus3")->text().startsWith(QLatin1String(" Counting Down: "));
        },
        60));
    std::printf("counting\n");
    std::fflush(stdout);
    // A predicate that is never true keeps the child's event loop running for up to 300 s, until
    // the parent kills it.
    waitUntil([] { return false; }, 300);
}

TEST(BidOutcomes, ASnipeSetInTheDialogSurvivesAKillAndIsPlacedAfterTheRestart)
{
    const QString item = QStringLiteral("5301");
    Site site(
        QStringLiteral(R"({ "item": 5301, "title": "Tin Train", "start_price": "10.00", "ends_in_seconds": 80 })"));
    ASSERT_TRUE(site.sim->started());
    // The item starts as W: 0, so any snipe comes only from the child's dialog.
    site.setMode(item, QStringLiteral("W: 0"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildSwitch), item);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // Starts this same test binary, filtered to run only the child test.
    child.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=BidOutcomes.SurvivalChild") });
    QByteArray said;
    // Reads the child's stdout until the text appears, the deadline passes or the child exits.
    const auto childSays = [&](const QByteArray& text, int seconds) {
        QDeadlineTimer deadline(std::chrono::seconds { seconds });
        while (!said.contains(text) && !deadline.hasExpired() && child.state() != QProcess::NotRunning) {
            child.waitForReadyRead(100);
            said += child.readAllStandardOutput();
        }
        return said.contains(text);
    };
    ASSERT_TRUE(childSays("submitted S: 20.00", 90)) << said.constData() << child.readAllStandardError().constData();
    // On disk at once: no orderly end is needed to keep it.
    const QString stored = site.storedMode(item);
    // Either form may be on disk, depending on whether the run had already taken the setting.
    EXPECT_TRUE(stored == QLatin1String("S: 20.00") || stored == QLatin1String("B: 20.00")) << qPrintable(stored);

    // Killed while its run counts down: nothing can be saved on the way out.
    ASSERT_TRUE(childSays("counting", 60)) << said.constData();
    // The kill comes during the countdown, before any bid could go.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(site.webBids(item), 0);

    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    // The restarted program must place the saved snipe, leaving E: 20.00 and one web bid.
    const QJsonObject report = waitFor(program, 120, [&](const QJsonObject& r) {
        return rowOf(r, item)[QStringLiteral("My Max Bid")].toString() == QLatin1String("E: 20.00");
    });
    ASSERT_EQ(rowOf(report, item)[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 20.00"))
        << qPrintable(dump(report));
    const QString line = site.journalLine(item);
    EXPECT_TRUE(line.contains(QLatin1String("outcome=high-bidder"))) << qPrintable(line);
    EXPECT_EQ(site.webBids(item), 1);
    EXPECT_TRUE(program.terminate());
}
