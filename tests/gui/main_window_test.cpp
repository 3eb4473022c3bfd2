// The main window and its commands, driven as a user would, offscreen.
#include "bidding/ui/BiddingController.h"
#include "clock/SiteClock.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/BackgroundTransfers.h"
#include "shell/ColourTick.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "support/UrlRecorder.h"
#include "watchlist/WatchListModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Each test stores three items, 300, 100 and 200, written in that order, each with "?" as its end.
// It then starts a full Application on that store. TearDown resets the Lifecycle flags, so a test
// that ended the program does not leave the next test ending.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        // The store is a local object here and is closed when SetUp returns, before Application
        // opens the same file in start.
        SettingsStore store(env.storePath());
        // Nothing in these tests may reach a real site.
        pointSitesAt(store, closedSite());
        // The vendor address is where the help entries lead; the tutorials link checked below is
        // built on it.
        store.writeText(Keys::kSites, QStringLiteral("Vendor"), QStringLiteral("http://vendor.test"));
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw"));
        for (const char* item : { "300", "100", "200" }) {
            const QString key = Keys::item(QString::fromLatin1(item));
            store.writeText(key, QStringLiteral("Title"), QStringLiteral("Item ") + QString::fromLatin1(item));
            // left(2) gives "30", "10" and "20" for items 300, 100 and 200, so each stored bid
            // count is a plain number.
            store.writeText(key, QStringLiteral("Bids"), QString::fromLatin1(item).left(2));
            store.writeText(key, QStringLiteral("Mybid"), QStringLiteral("W: 0"));
            store.writeText(key, QStringLiteral("Endtime"), QStringLiteral("?"));
        }
        // Links opened through QDesktopServices reach the recorder's open slot instead of a
        // browser, so each URL can be read back. TearDown removes the handler before the
        // application goes.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        app.reset();
        Lifecycle::resetForTests();
    }

    // A test that ends the program calls start again to get a second run on the same store.
    void start(const QString& commandLine = QStringLiteral("/show"))
    {
        app = std::make_unique<Application>();
        ASSERT_TRUE(app->start(commandLine));
    }

    MainWindow& w() { return app->mainWindow(); }
    WatchListModel& model() { return app->model(); }
    // Looks up a child by object name anywhere under the main window and gives nullptr when there
    // is none, which the button loop asserts against.
    template <typename T> T* child(const char* name) { return w().findChild<T*>(QString::fromLatin1(name)); }

    // The store is opened anew on each call, so this reads what has reached the file, not what the
    // model holds.
    QStringList storedItems()
    {
        SettingsStore store(env.storePath());
        return store.subkeys(Keys::kItems);
    }

    TempEnvironment env;
    UrlRecorder recorder;
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(MainWindowTest, ControlsCarryTheirNamesTextsAndTimers)
{
    start();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Quillet Sniper - Auction Watcher"));
    const struct {
        const char* name;
        const char* tooltip;
    } buttons[] = {
        { "Command6", "Setup / Options" },
        { "Command2", "Update All" },
        { "Command1", "Delete Selected Item" },
        { "cmdGoTo", "Goto Item Page" },
        { "Command4", "Launch Oltrane Search Agent" },
        { "Command5", "Snip / Auto Bid / Quick Bid " },
    };
    for (const auto& b : buttons) {
        // A missing button stops the test at the assertion instead of dereferencing a null pointer
        // on the next line.
        auto* button = child<QPushButton>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tooltip));
    }
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("V.1.7.0"));
    EXPECT_FALSE(child<QLabel>("Label4")->isVisible());
    EXPECT_EQ(child<QPushButton>("Command3")->text(), QStringLiteral("Add item to watch list"));
    EXPECT_EQ(child<QCheckBox>("SnipCancel")->text(), QStringLiteral("Don't Snipe after first Win."));
    EXPECT_EQ(child<QCheckBox>("Check1")->text(), QStringLiteral("Enable Auto Update Every"));
    EXPECT_FALSE(child<QCheckBox>("Check2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("Check3")->isVisible());
    // The interval choices are joined with "|", so one comparison fixes both the entries and their
    // order.
    QStringList intervals;
    for (int i = 0; i < named<QComboBox>(w(), "Combo1")->count(); ++i)
        intervals << named<QComboBox>(w(), "Combo1")->itemText(i);
    EXPECT_EQ(
        intervals.join(QLatin1Char('|')), QStringLiteral("30 Sec|1 Min|2 Min|3 Min|5 Min|10 Min|15 Min|30 Min|60 Min"));

    // Only actions with both an object name and text are gathered, which leaves out separators and
    // any unnamed actions.
    QStringList menus;
    for (QAction* action : w().findChildren<QAction*>())
        if (!action->objectName().isEmpty() && !action->text().isEmpty())
            menus << action->text();
    for (const char* entry : { "&Setup", "&Minimize", "&Exit", "&Update Items", "&View Item", "&Delete Item",
             "&Bid / Snipe", "&Search", "Bid &History", "&Online Tutorials", "&Support Website", "&Contact Support" })
        EXPECT_TRUE(menus.contains(QString::fromLatin1(entry))) << entry;

    QStringList tray;
    // Separators are written as "-", so the expected string also fixes where they fall in the tray
    // menu.
    for (QAction* action : app->tray().menu()->actions())
        tray << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(
        tray.join(QLatin1Char('|')), QStringLiteral("Watch Auction|Update Items|-|Ebay Search|Bid History|-|Exit"));

    EXPECT_EQ(app->tickTimer().interval(), 2000);
    // The clock line starts once start-up's clock measurement has ended.
    EXPECT_TRUE(quillet::test::waitUntil([this] { return app->tickTimer().isActive(); }, 10));
    // Timer2 turns every 1233 ms; while no colour can change it lets whole turns pass (colour_tick_test).
    EXPECT_EQ(ColourTick::kTickMs, 1233);
    EXPECT_TRUE(app->colourTimer().isActive());
    // The delayed exit waits one second and does not run until something starts it, as the delayed
    // exit test does.
    EXPECT_EQ(app->delayedExitTimer().interval(), 1000);
    EXPECT_FALSE(app->delayedExitTimer().isActive());
    EXPECT_EQ(app->transfers().autoUpdateTimer().interval(), 30000);
    // A read of the rows under way holds the auto-update timer until it ends.
    EXPECT_TRUE(waitUntil([&] { return app->transfers().autoUpdateTimer().isActive(); }, 20));
    EXPECT_EQ(app->transfers().versionCheckTimer().interval(), 60000);
    // Once start-up has returned, the clock is measured from the event loop
    // (the time server here refuses) and then the clock line starts.
    ASSERT_TRUE(waitUntil([&] { return app->tickTimer().isActive(); }, 20));
    // With the time server refusing, the status line reports the failed sync once the clock line
    // has started.
    EXPECT_EQ(named<QLabel>(w(), "lblstatus2")->text(), QStringLiteral(" Error in Time Sync "));
}

TEST_F(MainWindowTest, PreferencesComeFromTheStoreAndAreWrittenOnChange)
{
    {
        SettingsStore store(env.storePath());
        store.writeText(Keys::kPref, QStringLiteral("AutoUpdateTime"), QStringLiteral("30 Sec"));
        store.writeText(Keys::kPref, QStringLiteral("AutoUpdate"), QStringLiteral("1"));
        // Bad and padded stored text must not stop start-up: "abc" minutes is read as 0 and " 45"
        // seconds as 45, as checked below.
        store.writeText(Keys::kPref, QStringLiteral("Min"), QStringLiteral("abc"));
        store.writeText(Keys::kPref, QStringLiteral("Sec"), QStringLiteral(" 45"));
    }
    start();
    EXPECT_EQ(named<QComboBox>(w(), "Combo1")->currentText(), QStringLiteral("30 Sec"));
    EXPECT_TRUE(named<QCheckBox>(w(), "Check1")->isChecked());
    EXPECT_FALSE(named<QCheckBox>(w(), "SnipCancel")->isChecked());
    // "30 Sec" gives 1 tick and "15 Min" gives 30 below, so one tick counts thirty seconds: 15 ×
    // 60 / 30 = 30.
    EXPECT_EQ(app->state().autoUpdateTicks, 1.0f);
    EXPECT_EQ(app->state().leadMinutes, 0.0f);
    EXPECT_EQ(app->state().leadSeconds, 45.0f);
    EXPECT_EQ(app->state().userName, QStringLiteral("anna77"));

    // A real click toggles the box, and the change is written to the store at once, as read back
    // below.
    QTest::mouseClick(named<QCheckBox>(w(), "SnipCancel"), Qt::LeftButton);
    named<QComboBox>(w(), "Combo1")
        ->setCurrentIndex(named<QComboBox>(w(), "Combo1")->findText(QStringLiteral("15 Min")));
    // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so it is
    // emitted by hand for the window to react as it would to a user.
    emit named<QComboBox>(w(), "Combo1")->activated(named<QComboBox>(w(), "Combo1")->currentIndex());
    EXPECT_EQ(app->state().autoUpdateTicks, 30.0f);
    // A store opened separately reads what the running application wrote to the file.
    SettingsStore store(env.storePath());
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("SnipCancel")), QStringLiteral("1"));
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("AutoUpdateTime")), QStringLiteral("15 Min"));
}

// The Delete key, the button and the menu remove alike, a bid run or not; a
// row with a snipe armed or a bid under way goes only after a window-modal
// question whose default is No.
TEST_F(MainWindowTest, DeleteKeyButtonAndMenuRemoveAlikeAndAskBeforeAnArmedRowGoes)
{
    start();
    auto* list = named<WatchListView>(w(), "lstWatching");
    const struct {
        const char* name;
        std::function<void()> trigger;
    } triggers[] = {
        { "Delete key", [&] { QTest::keyClick(list, Qt::Key_Delete); } },
        { "button", [&] { QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton); } },
        { "menu", [&] { child<QAction>("DeleteItem")->trigger(); } },
    };
    // Posted deferred deletes are delivered first, so a box that was answered and scheduled for
    // deletion is no longer found. Then the first visible box named "removeArmedItem" is returned,
    // or nullptr.
    const auto openQuestion = [&]() -> QMessageBox* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QMessageBox* box : w().findChildren<QMessageBox*>(QStringLiteral("removeArmedItem"))) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    };
    // rowOf gives 0 for an item that is not on the list; rows are numbered from 1.
    const auto rowOf = [&](const char* item) { return model().findRowOfItem(QString::fromLatin1(item)); };

    for (const auto& t : triggers) {
        // Three rows each time: one watched, one armed, one with its bid under way.
        for (const char* item : { "500", "600", "700" })
            if (rowOf(item) == 0) {
                // Rows the previous trigger removed are added back through the text box and the
                // button, so every trigger starts from the same three rows.
                named<QLineEdit>(w(), "Text1")->setText(QString::fromLatin1(item));
                QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
            }
        // The bid cell's prefix is what marks the row: "S:" is the armed snipe and "B:" the bid
        // under way.
        model().setCell(rowOf("600"), Column::MyMaxBid, QStringLiteral("S: 15"));
        model().setCell(rowOf("700"), Column::MyMaxBid, QStringLiteral("B: 20"));

        list->selectRow(rowOf("500"));
        // While busy, the trigger must do nothing. Busy is cleared straight after, or every later
        // trigger in the loop would be refused as well.
        w().setBusy(true);
        t.trigger();
        EXPECT_NE(rowOf("500"), 0) << t.name << ": nothing is removed while the busy pointer shows";
        w().setBusy(false);

        // A run under way does not hold a removal back.
        app->state().bidRunning = true;
        t.trigger();
        EXPECT_EQ(openQuestion(), nullptr) << t.name;
        EXPECT_EQ(rowOf("500"), 0) << t.name;
        // The removal reaches the store file, not only the model.
        EXPECT_FALSE(storedItems().contains(QStringLiteral("500"))) << t.name;

        // Each armed row goes through two questions: Enter takes the default and keeps it, then
        // Yes removes it from both the model and the store.
        for (const char* armed : { "600", "700" }) {
            list->selectRow(rowOf(armed));
            t.trigger();
            QMessageBox* box = openQuestion();
            ASSERT_NE(box, nullptr) << t.name << ' ' << armed;
            EXPECT_EQ(box->windowModality(), Qt::WindowModal) << t.name;
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << t.name;
            EXPECT_TRUE(box->text().contains(QLatin1String(armed))) << qPrintable(box->text());
            // Enter takes the default: the row stays, armed.
            QTest::keyClick(box, Qt::Key_Return);
            // The answered box is gone once the deferred deletes run.
            EXPECT_EQ(openQuestion(), nullptr) << t.name;
            ASSERT_NE(rowOf(armed), 0) << t.name << ' ' << armed;
            EXPECT_TRUE(storedItems().contains(QLatin1String(armed))) << t.name;

            // The row is selected again before the second question, so the trigger acts on it and
            // not on whatever the selection moved to.
            list->selectRow(rowOf(armed));
            t.trigger();
            box = openQuestion();
            ASSERT_NE(box, nullptr) << t.name << ' ' << armed;
            box->button(QMessageBox::Yes)->click();
            EXPECT_EQ(rowOf(armed), 0) << t.name << ' ' << armed;
            EXPECT_FALSE(storedItems().contains(QLatin1String(armed))) << t.name;
        }
        app->state().bidRunning = false;
    }
    // Each trigger ends with 500, 600 and 700 removed, so only the three stored rows are left.
    EXPECT_EQ(model().rowCount(), 3);
}

TEST_F(MainWindowTest, ANewListStartsAscendingByItemAndHeaderClicksSortUnlessBusy)
{
    start();
    // Reads the model's rows from 1 up, so the joined string is the order the list shows.
    auto order = [this] {
        QStringList items;
        for (int i = 1; i <= model().rowCount(); ++i)
            items << model().cell(i, Column::Item);
        return items.join(QLatin1Char(','));
    };
    QHeaderView* header = named<WatchListView>(w(), "lstWatching")->header();
    // Gives "none" when the header shows no arrow; otherwise it gives the section index and the
    // direction.
    auto indicator = [header] {
        if (!header->isSortIndicatorShown())
            return QStringLiteral("none");
        return QStringLiteral("%1 %2")
            .arg(header->sortIndicatorSection())
            .arg(header->sortIndicatorOrder() == Qt::AscendingOrder ? "up" : "down");
    };
    // Clicks the middle of the column's header section in the header's viewport, as a mouse would.
    auto click = [header](Column c) {
        const int x = header->sectionViewportPosition(columnIndex(c)) + header->sectionSize(columnIndex(c)) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // Although the items were stored as 300, 100, 200, the list starts sorted by item, ascending.
    EXPECT_EQ(order(), QStringLiteral("100,200,300"));
    EXPECT_EQ(indicator(), QStringLiteral("0 up"));

    w().setBusy(true);
    click(Column::Item);
    EXPECT_EQ(order(), QStringLiteral("100,200,300"));
    EXPECT_EQ(indicator(), QStringLiteral("0 up")) << "a refused click leaves the arrow as it was";
    w().setBusy(false);

    // A click on the column that is already sorted ascending flips it to descending.
    click(Column::Item);
    EXPECT_EQ(order(), QStringLiteral("300,200,100"));
    EXPECT_EQ(indicator(), QStringLiteral("0 down"));
    // The Ends column sorts by the DateOrder column, while the arrow stays on the section the user
    // clicked, section 5.
    click(Column::Ends);
    EXPECT_EQ(model().sortColumn(), columnIndex(Column::DateOrder));
    EXPECT_EQ(indicator(), QStringLiteral("5 up"));
    // Descending by text would give "9", "30", "20", that is 100, 300, 200. Descending by number
    // gives 30, 20, 9, that is 300, 200, 100, which is what is expected.
    for (const auto& [item, bids] : { std::pair { "100", "9" }, { "200", "20" }, { "300", "30" } })
        model().setCell(model().findRowOfItem(QString::fromLatin1(item)), Column::Bids, QString::fromLatin1(bids));
    click(Column::Bids);
    EXPECT_EQ(order(), QStringLiteral("300,200,100")) << "bid counts 30, 20, 9 by number";
    EXPECT_EQ(indicator(), QStringLiteral("2 down"));

    // An added row takes its place in the user's sort.
    click(Column::Item);
    // Item 150 goes in between 100 and 200 instead of being appended at the end.
    named<QLineEdit>(w(), "Text1")->setText(QStringLiteral("150"));
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_EQ(order(), QStringLiteral("100,150,200,300"));
    EXPECT_EQ(indicator(), QStringLiteral("0 up"));
}

TEST_F(MainWindowTest, DialogsOpenOnlyAfterKeepOnTopIsReleased)
{
    start();
    // Each dialog is looked at and closed as soon as it is open.
    bool onTopDuringSetup = true;
    bool boxCheckedDuringSetup = true;
    int setupDialogs = 0;
    int bidDialogs = 0;
    // Queues a zero-delay call, which runs inside the dialog's own event loop once the dialog is
    // open. It does nothing unless the active modal widget is a dialog with the given name.
    // Otherwise it counts the dialog, lets look() inspect the window and rejects the dialog, so
    // the click that opened it returns.
    const auto whenOpen = [&](const char* name, std::function<void()> look, int& count) {
        QTimer::singleShot(0, [&, name, look] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String(name))
                return;
            ++count;
            look();
            dialog->reject();
        });
    };
    QTest::mouseClick(named<QCheckBox>(w(), "Check2"), Qt::LeftButton);
    // The keep-on-top box must actually set the flag, or the checks below that it is released
    // would prove nothing.
    ASSERT_TRUE(w().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Without a selected row "Bid / Snipe" does nothing, not even releasing the window.
    named<WatchListView>(w(), "lstWatching")->clearSelection();
    QTest::mouseClick(child<QPushButton>("Command5"), Qt::LeftButton);
    EXPECT_EQ(app->bidding()->bidDialog(), nullptr);
    EXPECT_EQ(bidDialogs, 0);
    EXPECT_TRUE(named<QCheckBox>(w(), "Check2")->isChecked());

    whenOpen(
        "frmSetup",
        [&] {
            onTopDuringSetup = w().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            boxCheckedDuringSetup = named<QCheckBox>(w(), "Check2")->isChecked();
        },
        setupDialogs);
    // During setup both the flag and its box are off, and they stay off after the dialog closes.
    QTest::mouseClick(child<QPushButton>("Command6"), Qt::LeftButton);
    EXPECT_EQ(setupDialogs, 1);
    EXPECT_FALSE(onTopDuringSetup);
    EXPECT_FALSE(boxCheckedDuringSetup);
    EXPECT_FALSE(w().windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    named<WatchListView>(w(), "lstWatching")->selectRow(1);
    whenOpen(
        "frmBid", [] {}, bidDialogs);
    // With a row selected, the same button now opens the bid dialog.
    QTest::mouseClick(child<QPushButton>("Command5"), Qt::LeftButton);
    EXPECT_EQ(bidDialogs, 1);
}

TEST_F(MainWindowTest, ItemPageOpensForTheSelectedRowOnly)
{
    start();
    auto* list = named<WatchListView>(w(), "lstWatching");
    list->clearSelection();
    // With no selection, neither Enter nor the button opens anything.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("cmdGoTo"), Qt::LeftButton);
    EXPECT_TRUE(recorder.urls.isEmpty());

    list->selectRow(1);
    const QString item = model().cell(1, Column::Item);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(recorder.urls.size(), 1);
    // The item page address is built from the site that SetUp pointed the sites at, followed by
    // the selected row's item number.
    EXPECT_EQ(recorder.urls.first(), QStringLiteral("http://127.0.0.1:9/aw-cgi/eBayISAPI.dll?ViewItem&item=") + item);

    w().findChild<QAction*>(QStringLiteral("OnlineTutorials"))->trigger();
    // The tutorials link is the vendor address set in SetUp plus a fixed path.
    EXPECT_EQ(recorder.urls.last(), QStringLiteral("http://vendor.test/tutorials/index.htm"));
    const qsizetype opened = recorder.urls.size();
    w().findChild<QAction*>(QStringLiteral("SupportWebsite"))->trigger(); // no support site set
    EXPECT_EQ(recorder.urls.size(), opened);
}

TEST_F(MainWindowTest, AddingByNumberAndByDrop)
{
    start();
    // Answers every message box that comes up, noting caption and text.
    QStringList seen;
    // The answerer fires on the test's event loop and inside every box's own loop, so each box is
    // noted and closed whatever opened it.
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        }
    });
    answerer.start();

    // Typed or pasted text, added by the button or by Enter in the box: what
    // lands on the list, what the box holds afterwards, and what is told.
    const QString refusal = QStringLiteral(
        "Add Item|This is not an item number: type the auction's number (1 to 19 digits) or paste its address.");
    // boxAfter is the text left in the box after the attempt: a refusal leaves the input for the
    // user to correct, and an add clears it.
    struct Case {
        const char* typed;
        bool enter;
        const char* added; // nullptr: refused, nothing added
        const char* boxAfter;
    };
    // The cases mark the limits. Empty or blank text, letters, an inner space and a minus sign are
    // refused. Twenty digits are refused while nineteen are taken. Surrounding spaces are trimmed,
    // so "  4711  " adds 4711. Both link forms give their number.
    const Case cases[] = {
        { "", false, nullptr, "" },
        { "   ", true, nullptr, "   " },
        { " \t ", false, nullptr, " \t " },
        { "abc", false, nullptr, "abc" },
        { "hello", true, nullptr, "hello" },
        { "12 34", false, nullptr, "12 34" },
        { "-5", false, nullptr, "-5" },
        { "12345678901234567890", false, nullptr, "12345678901234567890" },
        { "  4711  ", false, "4711", "" },
        { "1234567890123456789", false, "1234567890123456789", "" },
        { "4712", true, "4712", "" },
        { "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewItem&item=4713&ssPageName=ADME:B", true, "4713", "" },
        { " http://cgi.ebay.com/Blue-Vase_W0QQitemZ4714QQcategoryZ1QQcmdZViewItem", false, "4714", "" },
    };
    for (const Case& c : cases) {
        const int rowsBefore = model().rowCount();
        const QStringList storedBefore = storedItems();
        const qsizetype toldBefore = seen.size();
        named<QLineEdit>(w(), "Text1")->setText(QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(named<QLineEdit>(w(), "Text1"), Qt::Key_Return);
        else
            QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        // An add tells nothing; a refusal tells exactly one box, carrying the refusal text.
        if (c.added) {
            EXPECT_EQ(model().rowCount(), rowsBefore + 1) << c.typed;
            EXPECT_GT(model().findRowOfItem(QString::fromLatin1(c.added)), 0) << c.typed;
            EXPECT_TRUE(storedItems().contains(QString::fromLatin1(c.added))) << c.typed;
            EXPECT_EQ(seen.size(), toldBefore) << c.typed;
        } else {
            EXPECT_EQ(model().rowCount(), rowsBefore) << '"' << c.typed << '"';
            EXPECT_EQ(storedItems(), storedBefore) << '"' << c.typed << '"';
            ASSERT_EQ(seen.size(), toldBefore + 1) << '"' << c.typed << '"';
            EXPECT_EQ(seen.last(), refusal);
        }
        EXPECT_EQ(named<QLineEdit>(w(), "Text1")->text(), QString::fromLatin1(c.boxAfter)) << '"' << c.typed << '"';
    }
    seen.clear();

    // A duplicate is told, and the box keeps the number so the user sees which.
    named<QLineEdit>(w(), "Text1")->setText(QStringLiteral("4711"));
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), QStringLiteral("Add Item|This item is already on your watch list."));
    EXPECT_EQ(named<QLineEdit>(w(), "Text1")->text(), QStringLiteral("4711"));

    // Calls the model's drop handling with a text payload, as a drag from a search page delivers
    // it. Row and column -1 with an invalid parent mean a drop on the list itself rather than on a
    // row.
    auto drop = [this](const QString& text) {
        QMimeData data;
        data.setText(text);
        model().dropMimeData(&data, Qt::CopyAction, -1, -1, QModelIndex());
        QCoreApplication::processEvents(); // the drop's own handling is queued
    };
    drop(QStringLiteral("http://cgi.ebay.com/Blue-Vase_W0QQitemZ555QQcategoryZ1QQcmdZViewItem"));
    EXPECT_GT(model().findRowOfItem(QStringLiteral("555")), 0);
    // Plain words are not a link, so the drop reports that the item cannot be dropped.
    drop(QStringLiteral("just some words"));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.last(), QStringLiteral("Quillet Sniper|Can't Drop the item"));
    // A link with words where the number belongs is no item.
    drop(QStringLiteral("http://cgi.ebay.com/Blue-Vase_W0QQitemZhelloQQcategoryZ1"));
    EXPECT_EQ(model().findRowOfItem(QStringLiteral("hello")), 0);
    // This drop shows one box only, the same refusal as for typed text. Removing it brings the
    // count back to two for the next drop.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.last(), refusal);
    seen.removeLast();
    EXPECT_EQ(seen.last(), QStringLiteral("Quillet Sniper|Can't Drop the item"));
    // A link with nothing where the number belongs adds no blank row.
    const int rowsBefore = model().rowCount();
    drop(QStringLiteral("http://cgi.ebay.com/Blue-Vase_W0QQitemZQQcategoryZ1"));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.last(), QStringLiteral("Quillet Sniper|Can't Drop the item"));
    // A link with an empty number is reported as a failed drop, and no row is added.
    EXPECT_EQ(model().rowCount(), rowsBefore);
}

TEST_F(MainWindowTest, CloseBoxHidesAndACloseWhileHiddenSavesAndEnds)
{
    start();
    ASSERT_TRUE(w().isVisible());
    named<QLineEdit>(w(), "Text1")->setText(QStringLiteral("999"));
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    {
        SettingsStore store(env.storePath());
        // A field the program never writes shows afterwards whether the item's stored key was
        // rewritten on the way out.
        store.writeText(Keys::item(QStringLiteral("999")), QStringLiteral("Leftover"), QStringLiteral("x"));
    }
    // Closing a shown window does not end the program, and all four items stay stored.
    w().close();
    // Offscreen there is no tray: the window minimizes instead of hiding.
    EXPECT_FALSE(Lifecycle::ending());
    EXPECT_EQ(storedItems().size(), 4);

    // Hidden first, the same close ends the program.
    w().hide();
    w().close();
    EXPECT_TRUE(Lifecycle::ending());
    SettingsStore store(env.storePath());
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("999")), QStringLiteral("Leftover"), QStringLiteral("gone")),
        QStringLiteral("gone"))
        << "the list was saved on the way out";
}

TEST_F(MainWindowTest, AtTheDefaultSizeLongNumbersPricesAndEndTimesShowUncut)
{
    start();
    auto* list = named<WatchListView>(w(), "lstWatching");
    EXPECT_EQ(w().size(), w().defaultSize());
    // "Group" is hidden until the user shows it.
    const int baseWidths[] = { 67, 190, 33, 67, 67, 96, 110, 20, 0, 0, 96, 0 };
    for (int c = 0; c < kColumnCount; ++c) {
        // A zero marks a column that must be hidden; every other column must be at least the
        // listed width.
        if (baseWidths[c] == 0)
            EXPECT_TRUE(list->isColumnHidden(c)) << c;
        else
            EXPECT_GE(list->columnWidth(c), baseWidths[c]) << c;
    }
    // The delegate keeps this much of a cell for its margins.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    // Each text must fit its column with the margins added; for example, the item column must hold
    // twelve digits uncut.
    const std::pair<Column, QString> longest[] = {
        { Column::Item, QStringLiteral("123456789012") },
        { Column::Price, QStringLiteral("US $1,234.56") },
        { Column::MyMaxBid, QStringLiteral("S: 1,234.56") },
        { Column::EndTime, DateText::toCellText(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58))) },
        { Column::EndTime, DateText::toCellText(QDateTime(QDate(2026, 11, 30), QTime(10, 45, 59))) },
    };
    for (const auto& [column, text] : longest) {
        EXPECT_GE(list->columnWidth(columnIndex(column)), list->fontMetrics().horizontalAdvance(text) + margins)
            << qPrintable(text);
    }
    // Every column fits in the list without scrolling sideways.
    QApplication::processEvents();
    // Only shown columns count; their summed width must not exceed the viewport, so nothing
    // scrolls sideways.
    int total = 0;
    for (int c = 0; c < kColumnCount; ++c)
        total += list->isColumnHidden(c) ? 0 : list->columnWidth(c);
    EXPECT_LE(total, list->viewport()->width());
    EXPECT_EQ(list->toolTip(),
        QStringLiteral("Double Click to go to item page. Tip: You can drag and drop here items "
                       "from your ebay search result page."));
}

namespace {

// The right edge of the last shown column, in the list's viewport.
int columnsRightEdge(const WatchListView& list)
{
    // Takes the largest right edge over the shown columns. Positions are in viewport coordinates,
    // so an edge past the viewport's width means a column runs off screen.
    int edge = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        if (!list.isColumnHidden(c))
            edge = qMax(edge, list.header()->sectionViewportPosition(c) + list.columnWidth(c));
    }
    return edge;
}

} // namespace

TEST_F(MainWindowTest, TheTitleColumnGivesAndTakesTheRoomSoNoColumnIsLeftOffScreen)
{
    start();
    QApplication::processEvents();
    auto* list = named<WatchListView>(w(), "lstWatching");
    const QSize listBefore = list->size();
    const int titleBefore = list->columnWidth(columnIndex(Column::Title));
    const int itemBefore = list->columnWidth(columnIndex(Column::Item));
    // The list grows exactly as much as the window does, and all the extra width goes to the title
    // column, none to the item column.
    w().resize(w().size() + QSize(240, 180));
    QApplication::processEvents();
    EXPECT_EQ(list->width(), listBefore.width() + 240);
    EXPECT_EQ(list->height(), listBefore.height() + 180);
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Title)), titleBefore + 240);
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Item)), itemBefore);

    // Far smaller than the columns need, then back: the title is at its floor
    // in between, and every column is in view again afterwards.
    const QSize full = w().size();
    w().resize(w().minimumSizeHint());
    QApplication::processEvents();
    // At the smallest window the title column stops at its floor of 80.
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Title)), 80);
    w().resize(full - QSize(240, 180));
    QApplication::processEvents();
    // Back at the first size, the title and item columns return to their widths, so shrinking lost
    // nothing.
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Title)), titleBefore);
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Item)), itemBefore);
    EXPECT_LE(columnsRightEdge(*list), list->viewport()->width());

    // A column the user widens takes its room from the title.
    list->header()->resizeSection(
        columnIndex(Column::HighBidder), list->columnWidth(columnIndex(Column::HighBidder)) + 50);
    // Widening High Bidder by 50 takes exactly 50 from the title, so the total width is unchanged.
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Title)), titleBefore - 50);
    EXPECT_LE(columnsRightEdge(*list), list->viewport()->width());
}

TEST_F(MainWindowTest, TheHeadersMenuShowsAndHidesTheGroupColumnAndTheChoiceIsKept)
{
    const int group = columnIndex(Column::Group);
    start();
    QApplication::processEvents();
    auto* list = named<WatchListView>(w(), "lstWatching");
    ASSERT_TRUE(list->isColumnHidden(group));
    EXPECT_EQ(model().headerData(group, Qt::Horizontal).toString(), QStringLiteral("Group"));
    // A value in the hidden Group cell, to be checked after the restart below.
    model().setCell(model().findRowOfItem(QStringLiteral("100")), Column::Group, QStringLiteral("GPU"));

    // A right click on the header opens the menu of the columns one may hide.
    const auto openMenu = [&]() -> QMenu* {
        const QPoint at = list->header()->viewport()->rect().center();
        emit list->header()->customContextMenuRequested(at);
        QMenu* shown = nullptr;
        waitUntil(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* menu = qobject_cast<QMenu*>(top);
                    if (menu && menu->isVisible() && menu->objectName() == QLatin1String("columnMenu"))
                        shown = menu;
                }
                return shown != nullptr;
            },
            5);
        return shown;
    };
    // Show, hide, show: the entry is checked exactly when Group is shown, and ending on shown
    // leaves it visible for the restart.
    for (const bool show : { true, false, true }) {
        SCOPED_TRACE(show ? "show" : "hide");
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        // Group is the only column the menu offers.
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* entry = menu->actions().first();
        EXPECT_EQ(entry->text(), QStringLiteral("Group"));
        EXPECT_TRUE(entry->isCheckable());
        EXPECT_EQ(entry->isChecked(), !show);
        entry->trigger();
        menu->close();
        EXPECT_EQ(list->isColumnHidden(group), !show);
        if (show) {
            EXPECT_GE(list->columnWidth(group), list->fontMetrics().horizontalAdvance(QStringLiteral("Group")));
            // Room is made for it: every column still in view.
            QApplication::processEvents();
            EXPECT_LE(columnsRightEdge(*list), list->viewport()->width());
        }
        // The other columns stay as they were.
        EXPECT_FALSE(list->isColumnHidden(columnIndex(Column::HighBidder)));
        // The Colour column stays hidden throughout.
        EXPECT_TRUE(list->isColumnHidden(columnIndex(Column::Colour)));
    }

    // Shown when the program ends, shown at the next start.
    const int width = list->columnWidth(group);
    w().hide();
    w().close();
    ASSERT_TRUE(Lifecycle::ending());
    // The first run is destroyed and the flags are reset, so start can begin a second run on the
    // same store.
    app.reset();
    Lifecycle::resetForTests();
    start();
    QApplication::processEvents();
    EXPECT_FALSE(named<WatchListView>(w(), "lstWatching")->isColumnHidden(group));
    EXPECT_EQ(named<WatchListView>(w(), "lstWatching")->columnWidth(group), width);
    EXPECT_EQ(model().cell(model().findRowOfItem(QStringLiteral("100")), Column::Group), QStringLiteral("GPU"));
}

TEST_F(MainWindowTest, KeptColumnWidthsWiderThanTheWindowAreFittedWhenItShows)
{
    {
        SettingsStore store(env.storePath());
        // The title's kept width of 2400 is wider than any window. After start it is cut so every
        // column fits with no sideways scrolling, while the item column keeps its kept 67.
        store.writeText(
            Keys::kWindow, QStringLiteral("ColumnWidths"), QStringLiteral("67,2400,33,67,67,96,110,20,0,0,96"));
    }
    start();
    QApplication::processEvents();
    auto* list = named<WatchListView>(w(), "lstWatching");
    EXPECT_EQ(list->columnWidth(columnIndex(Column::Item)), 67);
    EXPECT_LT(list->columnWidth(columnIndex(Column::Title)), 2400);
    EXPECT_LE(columnsRightEdge(*list), list->viewport()->width());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowTest, WindowSizeColumnWidthsAndSortAreKeptBetweenRuns)
{
    start();
    QApplication::processEvents();
    auto* list = named<WatchListView>(w(), "lstWatching");
    // Smaller than the default, so that it fits the offscreen screen when restored.
    const QSize size(760, 520);
    w().resize(size);
    QApplication::processEvents();
    list->header()->resizeSection(columnIndex(Column::Price), 140);
    list->header()->resizeSection(columnIndex(Column::HighBidder), 55);
    // Bid counts as the last read left them (the read at start finds no site here).
    for (const auto& [item, bids] : { std::pair { "100", "9" }, { "200", "20" }, { "300", "30" } })
        model().setCell(model().findRowOfItem(QString::fromLatin1(item)), Column::Bids, QString::fromLatin1(bids));
    emit list->headerClicked(3); // "Bids": the flip from ascending gives descending
    ASSERT_EQ(model().cell(1, Column::Item), QStringLiteral("300"));
    const QList<int> widths = list->columnWidths();
    // Setting the same rows again acts as a fresh read.
    model().setRows(model().rows()); // the rows read anew keep the user's widths
    EXPECT_EQ(list->columnWidths(), widths);
    ASSERT_EQ(model().sortHeaderColumn(), columnIndex(Column::Bids));
    ASSERT_EQ(model().sortOrder(), Qt::DescendingOrder);
    w().hide();
    w().close(); // a close while hidden saves and ends
    ASSERT_TRUE(Lifecycle::ending());
    {
        SettingsStore store(env.storePath());
        // headerClicked counts sections from 1, so 3 was section 2, the Bids column; the store
        // keeps the 0-based 2.
        EXPECT_EQ(store.readText(Keys::kWindow, QStringLiteral("SortColumn")), QStringLiteral("2"));
        EXPECT_EQ(store.readText(Keys::kWindow, QStringLiteral("SortOrder")), QStringLiteral("Descending"));
    }
    app.reset();
    Lifecycle::resetForTests();

    start();
    QApplication::processEvents();
    // Every saved setting comes back in the second run: size, widths, sort column, order, first
    // row and header arrow.
    EXPECT_EQ(w().size(), size);
    EXPECT_EQ(named<WatchListView>(w(), "lstWatching")->columnWidths(), widths);
    EXPECT_EQ(model().sortHeaderColumn(), columnIndex(Column::Bids));
    EXPECT_EQ(model().sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(model().cell(1, Column::Item), QStringLiteral("300"));
    EXPECT_EQ(named<WatchListView>(w(), "lstWatching")->header()->sortIndicatorSection(), columnIndex(Column::Bids));
    EXPECT_EQ(named<WatchListView>(w(), "lstWatching")->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(MainWindowTest, DelayedExitEndsTheProgramAndKeepsTheList)
{
    start();
    named<QLineEdit>(w(), "Text1")->setText(QStringLiteral("777"));
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    // The bid is set in the model after the add, so only the save done on the timer's exit can
    // bring it to the store.
    model().setCell(model().findRowOfItem(QStringLiteral("777")), Column::MyMaxBid, QStringLiteral("S: 12.50"));
    app->delayedExitTimer().start();
    EXPECT_TRUE(quillet::test::waitUntil([] { return Lifecycle::ending(); }, 10));
    // Once it has fired, the timer is not running again.
    EXPECT_FALSE(app->delayedExitTimer().isActive());
    SettingsStore store(env.storePath());
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("777")), QStringLiteral("Mybid")), QStringLiteral("S: 12.50"))
        << "the armed snipe set since the last save survives";
}

TEST_F(MainWindowTest, EverySixHundredthColouringTickResynchronisesTheClock)
{
    start();
    // The start-up measurement must be over first, so the ticks below are the only thing that can
    // start another.
    ASSERT_TRUE(quillet::test::waitUntil([this] { return !app->siteClock()->measuring(); }, 10));
    app->colourTimer().stop();
    // A slow start-up may have let the timer tick already.
    app->state().resyncTickCount = 0;
    named<QLabel>(w(), "lblstatus2")->clear();
    // 599 ticks leave the status line empty; the 600th starts a resync and sets the counter back
    // to 0.
    for (int tick = 1; tick < 600; ++tick)
        QMetaObject::invokeMethod(&app->colourTimer(), "timeout");
    EXPECT_TRUE(named<QLabel>(w(), "lblstatus2")->text().isEmpty());
    QMetaObject::invokeMethod(&app->colourTimer(), "timeout");
    EXPECT_EQ(named<QLabel>(w(), "lblstatus2")->text(), QStringLiteral(" Ebay Time Sync Started ... "));
    EXPECT_EQ(app->state().resyncTickCount, 0.0f);
    // The time server here refuses, so the resync ends in the sync error.
    EXPECT_TRUE(quillet::test::waitUntil(
        [this] { return named<QLabel>(w(), "lblstatus2")->text() == QStringLiteral(" Error in Time Sync "); }, 10));
}

TEST_F(MainWindowTest, TheClockLabelIsRedWhileAMeasurementRuns)
{
    start();
    ASSERT_TRUE(quillet::test::waitUntil([this] { return !app->siteClock()->measuring(); }, 10));
    QLabel* label = named<QLabel>(w(), "Label3");
    // Red is judged by loose channel limits, so the check does not depend on the exact shade the
    // palette gives.
    const auto red = [label] {
        const QColor c = label->palette().color(label->foregroundRole());
        return c.red() > 120 && c.green() < 90 && c.blue() < 90;
    };
    EXPECT_FALSE(red());

    // The click starts a measurement at once: measuring and red already hold right after the emit,
    // before any event runs.
    emit w().clockLabelClicked();
    EXPECT_TRUE(app->siteClock()->measuring());
    EXPECT_TRUE(red());
    // The time server here refuses: the measurement ends in an error, the label gets its usual colour.
    ASSERT_TRUE(quillet::test::waitUntil([&] { return !red(); }, 10));
    EXPECT_FALSE(app->siteClock()->measuring());
    EXPECT_EQ(named<QLabel>(w(), "lblstatus2")->text(), QStringLiteral(" Error in Time Sync "));
}
