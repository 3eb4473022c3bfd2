// The program from the keyboard and through a screen reader: every control
// the keyboard reaches, in every window and message box, has a name of its
// own; the lead time and the agent count follow the arrow keys; the usual
// shortcuts, About, Escape, and a Tab chain in the order the windows read.
#include "browser/ui/BrowserProfile.h"
#include "browser/ui/MiniBrowserWindow.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "search/ui/SearchWindow.h"
#include "shell/AboutBox.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/SideWindows.h"
#include "shell/WatchListView.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/WatchListModel.h"
#include "widgets/UpDownControl.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// The focusable controls of window without a name, or with the name of
// another control of the same window, each as "window/control (class): why".
QStringList unnamedControls(QWidget* window)
{
    QStringList problems;
    QHash<QString, QString> owners;
    const QString where = window->objectName() + QLatin1Char('/');
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window || !control->isVisibleTo(window) || control->focusPolicy() == Qt::NoFocus
            || !control->isEnabled())
            continue;
        // A control that hands its focus to another is reached as that one.
        if (control->focusProxy())
            continue;
        const QString who = where + control->objectName() + QStringLiteral(" (")
            + QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(')');
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty())
            problems << who + QStringLiteral(": no name");
        else if (owners.contains(name))
            problems << who + QStringLiteral(": the name \"") + name + QStringLiteral("\" of ") + owners.value(name);
        else
            owners.insert(name, who);
    }
    return problems;
}

QString report(const QStringList& problems)
{
    return QString::number(problems.size()) + QStringLiteral(" controls without a name of their own:\n")
        + problems.join(QLatin1Char('\n'));
}

// Runs open(), which shows a modal window that is(); the window is looked at
// as soon as it is the active modal one, then closed by close(). open() may
// wait for the window (exec) or not (open).
QStringList walkModal(const std::function<bool(QWidget*)>& is, const std::function<void()>& open,
    const std::function<void(QWidget*)>& close)
{
    QStringList problems;
    bool seen = false;
    bool closed = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen || !modal || !is(modal))
            return;
        seen = true;
        problems = unnamedControls(modal);
        close(modal);
        closed = true;
    });
    poll.start();
    open();
    EXPECT_TRUE(waitUntil([&] { return closed; }, 20)) << "the window did not come up";
    return problems;
}

std::function<bool(QWidget*)> windowNamed(const char* name)
{
    return [name](QWidget* w) { return w->objectName() == QLatin1String(name); };
}

bool isMessageBox(QWidget* w)
{
    return qobject_cast<QMessageBox*>(w) != nullptr;
}

void reject(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
}

QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    }
    ADD_FAILURE() << "no window " << name << " is shown";
    return nullptr;
}

// The controls Tab stops at: shown, enabled, taking focus by Tab.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() == window && control->isVisibleTo(window) && control->isEnabled()
            && (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy())
            stops << control;
    }
    return stops;
}

// True when a reads before b: compared as the two children of their closest
// common ancestor that hold them; the one above first, and of two side by side
// (their heights overlap by half the smaller one) the left one.
bool readsBefore(QWidget* a, QWidget* b)
{
    QList<QWidget*> lineA;
    QList<QWidget*> lineB;
    for (QWidget* x = a; x; x = x->parentWidget())
        lineA.prepend(x);
    for (QWidget* x = b; x; x = x->parentWidget())
        lineB.prepend(x);
    qsizetype i = 0;
    while (i < lineA.size() && i < lineB.size() && lineA[i] == lineB[i])
        ++i;
    if (i == lineA.size() || i == lineB.size())
        return lineA.size() < lineB.size();
    const QRect ra = lineA[i]->geometry();
    const QRect rb = lineB[i]->geometry();
    const int overlap = qMin(ra.bottom(), rb.bottom()) - qMax(ra.top(), rb.top());
    if (overlap * 2 >= qMin(ra.height(), rb.height()))
        return ra.left() < rb.left();
    return ra.top() < rb.top();
}

QString nameOf(const QWidget* w)
{
    return w ? w->objectName() + QLatin1Char('(') + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(')')
             : QStringLiteral("(none)");
}

// The Tab chain of an active window from the control that reads first, until
// the focus comes back to it; Tab is pressed as the user presses it.
QList<QWidget*> walkTabChain(QWidget* window)
{
    const QList<QWidget*> stops = tabStops(window);
    if (stops.isEmpty())
        return {};
    QWidget* first = *std::min_element(stops.begin(), stops.end(), readsBefore);
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> chain { window->focusWidget() };
    for (int i = 0; i < 2 * stops.size() + 2; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        QWidget* now = window->focusWidget();
        if (now == chain.first())
            break;
        chain << now;
    }
    return chain;
}

// What is wrong with the window's Tab chain: a pair out of reading order, a
// control Tab never reaches (an option whose group is reached through its
// checked option is reached), or a chain that does not come round.
QStringList tabChainFaults(QWidget* window)
{
    QStringList faults;
    const QList<QWidget*> chain = walkTabChain(window);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (!readsBefore(chain[i - 1], chain[i]))
            faults << nameOf(chain[i - 1]) + QStringLiteral(" then ") + nameOf(chain[i]);
    }
    for (QWidget* stop : tabStops(window)) {
        auto* option = qobject_cast<QRadioButton*>(stop);
        if (option && option->autoExclusive() && !option->isChecked())
            continue;
        if (!chain.contains(stop))
            faults << nameOf(stop) + QStringLiteral(" not reached");
    }
    QStringList names;
    for (QWidget* w : chain)
        names << nameOf(w);
    if (!faults.isEmpty())
        faults << QStringLiteral("chain: ") + names.join(QStringLiteral(", "));
    return faults;
}

void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

class KeyboardAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        SettingsStore store(env.storePath());
        // Two minutes of lead: a snipe due in three is due within a minute of its run.
        store.writeText(Keys::kPref, QStringLiteral("Min"), QStringLiteral("2"));
        store.writeText(Keys::kPref, QStringLiteral("Sec"), QStringLiteral("0"));
        pointSitesAt(store, closedSite());
        store.writeText(Keys::kSites, QStringLiteral("Vendor"), QStringLiteral("http://vendor.test"));
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw"));
        const QDateTime later = QDateTime::currentDateTime().addDays(2);
        const struct {
            const char* item;
            const char* mybid;
        } rows[] = { { "4001", "S: 12.00" }, { "4002", "W: 0" } };
        for (const auto& r : rows) {
            const QString key = Keys::item(QString::fromLatin1(r.item));
            store.writeText(key, QStringLiteral("Item"), QString::fromLatin1(r.item));
            store.writeText(key, QStringLiteral("Title"), QStringLiteral("Lamp ") + QString::fromLatin1(r.item));
            store.writeText(key, QStringLiteral("Mybid"), QString::fromLatin1(r.mybid));
            store.writeText(key, QStringLiteral("Endtime"), DateText::toCellText(later));
        }
    }
    void TearDown() override
    {
        app.reset();
        Lifecycle::resetForTests();
    }

    MainWindow& w() { return app->mainWindow(); }
    void trigger(const char* action)
    {
        if (auto* entry = w().findChild<QAction*>(QString::fromLatin1(action)))
            entry->trigger();
        else
            ADD_FAILURE() << "no menu entry " << action;
    }
    void start()
    {
        app = std::make_unique<Application>();
        ASSERT_TRUE(app->start(QStringLiteral("/show")));
        showActive(&w());
    }

    TempEnvironment env;
    std::unique_ptr<Application> app;
};

TEST_F(KeyboardAccessTest, EveryControlTheKeyboardReachesHasANameOfItsOwn)
{
    start();
    QStringList problems = unnamedControls(&w());

    trigger("Search");
    if (QWidget* search = topLevel("frmSearch")) {
        problems << unnamedControls(search);
        // The agent's question, answered No: nothing is loaded.
        named<QCheckBox>(*search, "agentBox")->setChecked(true);
        problems << walkModal(
            isMessageBox, [&] { named<QPushButton>(*search, "searchButton")->click(); },
            [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
        search->close();
    }

    trigger("BidHistory");
    if (QWidget* history = topLevel("frmBidHistory")) {
        problems << unnamedControls(history);
        history->close();
    }

    problems << walkModal(
        windowNamed("frmSetup"), [&] { trigger("setup"); },
        [&problems](QWidget* setup) {
            // Passwords that differ bring up the refusal over the dialog.
            named<QLineEdit>(*setup, "confirmationBox")->setText(QStringLiteral("other"));
            problems << walkModal(
                isMessageBox, [setup] { named<QPushButton>(*setup, "saveButton")->click(); },
                [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
            reject(setup);
        });

    auto* list = named<WatchListView>(w(), "lstWatching");
    list->selectRow(app->model().findRowOfItem(QStringLiteral("4001")));
    problems << walkModal(
        windowNamed("frmBid"), [&] { trigger("BidSnipe"); }, reject);
    // Removing a row with a snipe armed asks first; the list takes no removal
    // while the first read of the list goes on.
    EXPECT_TRUE(waitUntil([&] { return !w().busy(); }, 30)) << "the first read did not end";
    list->selectRow(app->model().findRowOfItem(QStringLiteral("4001")));
    list->setFocus();
    problems << walkModal(
        windowNamed("removeArmedItem"), [&] { QTest::keyClick(list, Qt::Key_Delete); },
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
    problems << walkModal(
        windowNamed("aboutBox"), [&] { trigger("About"); }, reject);

    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

TEST(AccessibleNamesOfTheMiniBrowser, EveryControlHasANameOfItsOwn)
{
    Lifecycle::resetForTests();
    TempEnvironment env;
    auto profile = createBrowserProfile();
    {
        MiniBrowserWindow window(*profile);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList problems = unnamedControls(&window);
        EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
    }
    profile.reset();
}

// The lead time's boxes and the agent's count box: the arrow keys and Page
// Up / Page Down step the value as the arrows do, never past the limits, and
// the box shows each value.
TEST(UpDownKeys, StepTheValueWithinItsLimits)
{
    Lifecycle::resetForTests();
    TempEnvironment env;
    SettingsStore store(env.storePath());
    ProgramState state;
    SetupDialog setup(store);
    SetupValues values;
    values.leadMinutes = 1;
    values.leadSeconds = 30;
    setup.fillFrom(values);
    SearchWindow search(store, state);
    showActive(&search);

    struct Control {
        const char* what;
        QLineEdit* box;
        UpDownControl* spin;
        int maximum;
    };
    const Control controls[] = {
        { "minutes", setup.minutesBox(), setup.minutesSpin(), 30 },
        { "seconds", setup.secondsBox(), setup.secondsSpin(), 59 },
        { "agent count", search.countBox(), search.countSpin(), 30 },
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.box->isReadOnly()) << "typing stays refused";
        EXPECT_TRUE(c.box->focusPolicy() & Qt::TabFocus);
        c.spin->setValue(5);
        const struct {
            Qt::Key key;
            int presses;
            int expected;
        } steps[] = {
            { Qt::Key_Up, 1, 6 },
            { Qt::Key_Down, 2, 4 },
            { Qt::Key_Down, 6, 0 }, // stops at 0
            { Qt::Key_PageUp, 1, 10 },
            { Qt::Key_PageUp, 5, c.maximum }, // stops at the top
            { Qt::Key_Up, 1, c.maximum },
            { Qt::Key_PageDown, 1, c.maximum - 10 },
            { Qt::Key_PageDown, 9, 0 },
        };
        for (const auto& step : steps) {
            for (int i = 0; i < step.presses; ++i)
                QTest::keyClick(c.box, step.key);
            EXPECT_EQ(c.spin->value(), step.expected) << QKeySequence(step.key).toString().toStdString();
            EXPECT_EQ(c.box->text(), QString::number(step.expected));
        }
        // Other keys leave the value alone and type nothing.
        QTest::keyClicks(c.box, QStringLiteral("7x"));
        EXPECT_EQ(c.box->text(), QStringLiteral("0"));
    }
}

TEST_F(KeyboardAccessTest, ShortcutsRunTheirCommands)
{
    start();
    const struct {
        const char* action;
        QKeySequence keys;
    } expected[] = {
        { "Update_Items", QKeySequence(Qt::Key_F5) },
        { "Search", QKeySequence(Qt::CTRL | Qt::Key_F) },
        { "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { "DeleteItem", QKeySequence(Qt::Key_Delete) },
    };
    for (const auto& e : expected)
        EXPECT_EQ(w().findChild<QAction*>(QString::fromLatin1(e.action))->shortcut(), e.keys) << e.action;

    auto* list = named<WatchListView>(w(), "lstWatching");
    list->setFocus();
    QSignalSpy updates(&w(), &MainWindow::updateAllRequested);
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(updates.count(), 1);

    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    QWidget* search = topLevel("frmSearch");
    ASSERT_NE(search, nullptr);
    search->close();
    showActive(&w());

    // Delete in the list removes the selected row as the button does; in the
    // add box it stays the box's own key.
    // Not while the list is being read: the list takes no removal then.
    ASSERT_TRUE(waitUntil([&] { return !w().busy(); }, 30));
    const int rows = app->model().rowCount();
    list->selectRow(app->model().findRowOfItem(QStringLiteral("4002")));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(app->model().rowCount(), rows - 1);
    EXPECT_EQ(app->model().findRowOfItem(QStringLiteral("4002")), 0);
    auto* addBox = named<QLineEdit>(w(), "Text1");
    addBox->setFocus();
    addBox->setText(QStringLiteral("123"));
    addBox->setCursorPosition(0);
    QTest::keyClick(addBox, Qt::Key_Delete);
    EXPECT_EQ(addBox->text(), QStringLiteral("23"));
    EXPECT_EQ(app->model().rowCount(), rows - 1);
}

TEST_F(KeyboardAccessTest, CtrlQAsksTheQuestionOfExitAndNoKeepsTheProgram)
{
    {
        // A snipe whose run is due within a minute makes Exit ask (two minutes of
        // lead and two of preparation: the run starts 240 s before the end).
        SettingsStore store(env.storePath());
        const QString key = Keys::item(QStringLiteral("4003"));
        store.writeText(key, QStringLiteral("Item"), QStringLiteral("4003"));
        store.writeText(key, QStringLiteral("Title"), QStringLiteral("Kettle"));
        store.writeText(key, QStringLiteral("Mybid"), QStringLiteral("S: 5.00"));
        store.writeText(
            key, QStringLiteral("Endtime"), DateText::toCellText(QDateTime::currentDateTime().addSecs(280)));
    }
    start();
    const auto answerNo = [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); };
    QString asked;
    const auto question = [&asked](QWidget* box) {
        asked = box->windowTitle() + QLatin1Char('|') + static_cast<QMessageBox*>(box)->text();
        return true;
    };
    walkModal([&](QWidget* box) { return box->objectName() == QLatin1String("exitDuringBids") && question(box); },
        [&] { QTest::keyClick(named<WatchListView>(w(), "lstWatching"), Qt::Key_Q, Qt::ControlModifier); }, answerNo);
    const QString byKeys = asked;
    asked.clear();
    walkModal([&](QWidget* box) { return box->objectName() == QLatin1String("exitDuringBids") && question(box); },
        [&] { trigger("Exit"); }, answerNo);
    EXPECT_FALSE(byKeys.isEmpty());
    EXPECT_EQ(byKeys, asked);
    EXPECT_FALSE(Lifecycle::ending());
    EXPECT_TRUE(w().isVisible());
}

TEST_F(KeyboardAccessTest, AboutTellsNameVersionLicenceAndTheVendorSite)
{
    start();
    QString title;
    QString text;
    walkModal(
        windowNamed("aboutBox"), [&] { trigger("About"); },
        [&](QWidget* box) {
            title = box->windowTitle();
            text = static_cast<QMessageBox*>(box)->text();
            reject(box);
        });
    EXPECT_EQ(title, QStringLiteral("About Quillet Sniper"));
    for (const char* part : { "Quillet Sniper " QUILLET_VERSION, "GNU General Public License", "version 3",
             "any later version", "Web site: http://vendor.test" })
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
    EXPECT_EQ(w().findChild<QAction*>(QStringLiteral("About"))->text(), QStringLiteral("&About Quillet Sniper"));

    // Without a vendor site no address is named; the address is never markup.
    EXPECT_FALSE(aboutText(QString()).contains(QStringLiteral("Web site")));
    EXPECT_FALSE(aboutText(QStringLiteral("  ")).contains(QStringLiteral("Web site")));
    EXPECT_TRUE(aboutText(QStringLiteral("<b>x</b>")).contains(QStringLiteral("Web site: <b>x</b>")));
}

TEST_F(KeyboardAccessTest, EscapeClosesTheSearchAndBidHistoryWindows)
{
    start();
    const struct {
        const char* action;
        const char* window;
        const char* focused;
    } cases[] = {
        { "Search", "frmSearch", "titleBox" },
        { "Search", "frmSearch", "categoryList" },
        { "BidHistory", "frmBidHistory", "lstBids" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focused);
        trigger(c.action);
        QWidget* window = topLevel(c.window);
        ASSERT_NE(window, nullptr);
        showActive(window);
        auto* control = named<QWidget>(*window, c.focused);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }, 10));
    }
}

TEST_F(KeyboardAccessTest, TabFollowsTheOrderTheWindowsRead)
{
    start();
    const QStringList mainFaults = tabChainFaults(&w());
    EXPECT_TRUE(mainFaults.isEmpty()) << mainFaults.join(QLatin1Char('\n')).toStdString();

    trigger("Search");
    if (QWidget* search = topLevel("frmSearch")) {
        showActive(search);
        const QStringList faults = tabChainFaults(search);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // The results view now comes before the prices it stands beside.
        const QList<QWidget*> chain = walkTabChain(search);
        EXPECT_LT(chain.indexOf(named<QWidget>(*search, "resultsViewList")),
            chain.indexOf(named<QWidget>(*search, "minPriceBox")));
        search->close();
    }

    QStringList setupFaults { QStringLiteral("not looked at") };
    walkModal(
        windowNamed("frmSetup"), [&] { trigger("setup"); },
        [&](QWidget* setup) {
            setupFaults = tabChainFaults(setup);
            reject(setup);
        });
    EXPECT_TRUE(setupFaults.isEmpty()) << setupFaults.join(QLatin1Char('\n')).toStdString();

    named<WatchListView>(w(), "lstWatching")->selectRow(1);
    QStringList bidFaults { QStringLiteral("not looked at") };
    walkModal(
        windowNamed("frmBid"), [&] { trigger("BidSnipe"); },
        [&](QWidget* bid) {
            bidFaults = tabChainFaults(bid);
            reject(bid);
        });
    EXPECT_TRUE(bidFaults.isEmpty()) << bidFaults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
