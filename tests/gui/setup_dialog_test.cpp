// The setup dialog driven as a user would, offscreen: filling from the
// program's values, the spin controls, Save with its check and its messages,
// Cancel, and the dialog behind the main window's setup command.
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/SetupPrompt.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/Scrambler.h"
#include "store/SettingsStore.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/SetupDialog.h"
#include "widgets/UpDownControl.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Runs `user` once the dialog is up, then answers every message box that
// comes up (noting caption and text) until the dialog has closed.
class DialogSession final {
public:
    // The zero-delay shot can only fire once an event loop turns, and since the session is built
    // before run() is called, the user's steps run inside the dialog's own loop with the dialog
    // up.
    DialogSession(SetupDialog& dialog, std::function<void()> user)
    {
        QTimer::singleShot(0, [&dialog, user] { user(); });
        m_answerer.setInterval(10);
        // Each tick looks only at the active modal widget and answers it only when it is a message
        // box, so the setup dialog itself is never touched; a box titled T with text X and no icon
        // is noted as "T|X", and with any icon as "T|X|icon".
        QObject::connect(&m_answerer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages << box->windowTitle() + QLatin1Char('|') + box->text()
                        + (box->icon() == QMessageBox::NoIcon ? QString() : QStringLiteral("|icon"));
                // Accepting closes the box so the dialog's Save handling can go on; whatever box
                // comes next is caught on a later tick.
                box->accept();
            }
        });
        m_answerer.start();
    }
    // Caption and text of every box answered, in the order they came up.
    QStringList messages;

private:
    // A member, so polling ends when the session is destroyed; the timeout lambda captures this,
    // which stays valid only while the session lives.
    QTimer m_answerer;
};

class SetupDialogTest : public ::testing::Test {
protected:
    // Runs before every test so each starts from the same Lifecycle state.
    void SetUp() override { Lifecycle::resetForTests(); }

    QString pref(const QString& name) const
    {
        SettingsStore saved(env.storePath());
        return saved.readText(Keys::kPref, name, QStringLiteral("<none>"));
    }

    // Declaration order is construction order: env must exist before store takes its path, and
    // store before the dialog that is handed it.
    TempEnvironment env;
    SettingsStore store { env.storePath() };
    SetupDialog dialog { store };
};

// Selecting all and deleting first makes the box hold exactly the given text, as when a user
// replaces the contents; with an empty string the box is simply left blank.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

TEST_F(SetupDialogTest, LooksAsDescribed)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmSetup"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Setup / Options"));
    EXPECT_EQ(dialog.passwordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.confirmationBox()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.minutesBox()->isReadOnly());
    EXPECT_TRUE(dialog.secondsBox()->isReadOnly());
    EXPECT_EQ(dialog.saveButton()->text(), QStringLiteral("Save"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    QStringList labels;
    // The texts are gathered in this order and compared as one list, so a changed wording or order
    // shows up in a single failure.
    for (const char* name : { "userNameLabel", "passwordLabel", "confirmationLabel", "autoBidLabel", "minutesLabel",
             "secondsLabel", "leadTimeNote" })
        labels << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("eBay Login:"), QStringLiteral("eBay Password:"),
            QStringLiteral("Confirm Password:"), QStringLiteral("Auto Bid"), QStringLiteral("Minute(s) "),
            QStringLiteral("Second(s)"), QStringLiteral("Before Auction End. ( Allow a +/- 5 Secs Error )") }));
}

// Each row gives the stored minutes and seconds and what the box and spin control must show;
// minutes are held to 0–30 and seconds to 0–59, so 45:75 opens as 30 and 59, -3:-1 as 0 and 0, and
// 3.5 minutes becomes the whole number 4.
TEST_F(SetupDialogTest, OpensFromTheProgramsValuesWithLimitedSpinControls)
{
    const struct {
        float minutes, seconds;
        const char* minutesText;
        const char* secondsText;
        int minutesSpin, secondsSpin;
    } cases[] = {
        { 2, 0, "2", "0", 2, 0 }, { 0, 59, "0", "59", 0, 59 }, { 1, 30, "1", "30", 1, 30 },
        { 45, 75, "30", "59", 30, 59 }, // stored outside the program: limited
        { -3, -1, "0", "0", 0, 0 }, { 3.5f, 10, "4", "10", 4, 10 }, // the spin control's whole number rewrites the box
    };
    // Every case fills the same dialog, so each one also shows that fillFrom overwrites what the
    // case before it left.
    for (const auto& c : cases) {
        // The password fills both the password and the confirmation box, as the last check of the
        // loop shows.
        dialog.fillFrom({ QStringLiteral("anna77"), QStringLiteral("pw"), c.minutes, c.seconds });
        EXPECT_EQ(dialog.minutesBox()->text(), QString::fromLatin1(c.minutesText)) << c.minutes;
        EXPECT_EQ(dialog.secondsBox()->text(), QString::fromLatin1(c.secondsText)) << c.seconds;
        EXPECT_EQ(dialog.minutesSpin()->value(), c.minutesSpin) << c.minutes;
        EXPECT_EQ(dialog.secondsSpin()->value(), c.secondsSpin) << c.seconds;
        EXPECT_EQ(dialog.userNameBox()->text(), QStringLiteral("anna77"));
        EXPECT_EQ(dialog.passwordBox()->text(), QStringLiteral("pw"));
        EXPECT_EQ(dialog.confirmationBox()->text(), QStringLiteral("pw"));
    }
}

TEST_F(SetupDialogTest, SpinArrowsStopAtTheirLimits)
{
    // Starting at 1 minute and 30 seconds, both spins are away from either limit.
    dialog.fillFrom({ QString(), QString(), 1, 30 });
    const struct {
        UpDownControl* spin;
        QLineEdit* box;
        int max;
    } spins[]
        = { { dialog.minutesSpin(), dialog.minutesBox(), 30 }, { dialog.secondsSpin(), dialog.secondsBox(), 59 } };
    for (const auto& s : spins) {
        // Seventy clicks are more than either range needs from the start (29 to reach 30 minutes,
        // 29 to reach 59 seconds), so the value must stop at the top.
        for (int i = 0; i < 70; ++i)
            QTest::mouseClick(s.spin->upButton(), Qt::LeftButton);
        EXPECT_EQ(s.spin->value(), s.max);
        EXPECT_EQ(s.box->text(), QString::number(s.max));
        // One step down from the top gives 29 minutes or 58 seconds.
        QTest::mouseClick(s.spin->downButton(), Qt::LeftButton);
        EXPECT_EQ(s.box->text(), QString::number(s.max - 1)) << "the down arrow lowers by one";
        for (int i = 0; i < 70; ++i)
            QTest::mouseClick(s.spin->downButton(), Qt::LeftButton);
        EXPECT_EQ(s.spin->value(), 0);
        EXPECT_EQ(s.box->text(), QStringLiteral("0"));
        // The box itself takes no typing.
        s.box->setFocus();
        QTest::keyClicks(s.box, QStringLiteral("7"));
        EXPECT_EQ(s.box->text(), QStringLiteral("0"));
    }
}

TEST_F(SetupDialogTest, MinutesBoxRepairsATextThatIsNoNumber)
{
    dialog.fillFrom({ QString(), QString(), 5, 30 });
    // Shown and made active so that moving focus between the boxes delivers real focus-out events.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // setText still works on a read-only box; only user edits are blocked.
    dialog.minutesBox()->setText(QStringLiteral("abc"));
    dialog.minutesBox()->setFocus();
    // Moving focus away from the minutes box is what triggers the repair: "abc" becomes 1, not the
    // 5 it was filled with.
    dialog.secondsBox()->setFocus();
    EXPECT_EQ(dialog.minutesBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.minutesSpin()->value(), 1);
    dialog.hide();
}

TEST_F(SetupDialogTest, SaveChecksStoresSetsTheValuesAndCloses)
{
    // Starts at 1:30; the one click on the minutes up arrow below makes it 2:30.
    SetupValues values { QStringLiteral("old"), QStringLiteral("old-pw"), 1, 30 };
    bool saved = false;
    DialogSession session(dialog, [&] {
        type(dialog.userNameBox(), QStringLiteral("anna77"));
        type(dialog.passwordBox(), QStringLiteral("Pw-Anna"));
        type(dialog.confirmationBox(), QStringLiteral("pw-anna"));
        QTest::mouseClick(dialog.minutesSpin()->upButton(), Qt::LeftButton);
        // The passwords differ only in case, and the check refuses them.
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton); // differs in case: refused
        EXPECT_TRUE(dialog.isVisible());
        // Nothing is written after a refusal: neither the name nor the lead time.
        EXPECT_EQ(pref(QStringLiteral("Log")), QStringLiteral("<none>"));
        EXPECT_EQ(pref(QStringLiteral("Min")), QStringLiteral("<none>"));
        EXPECT_EQ(dialog.confirmationBox()->text(), QStringLiteral("pw-anna")) << "fields stay as they are";
        type(dialog.confirmationBox(), QStringLiteral("Pw-Anna"));
        type(dialog.userNameBox(), QString());
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton); // no user name: refused
        EXPECT_TRUE(dialog.isVisible());
        type(dialog.userNameBox(), QStringLiteral(" anna77 "));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    });
    // run() blocks in the dialog's loop while the session's steps run, and returns true only after
    // the third Save succeeds.
    saved = dialog.run(values);
    EXPECT_TRUE(saved);
    // Both refusals give the same text, and neither entry ends in "|icon", so those boxes carry no
    // icon.
    EXPECT_EQ(session.messages,
        (QStringList { QStringLiteral("Quillet Sniper|Not Saved! Passwords not match or login not set"),
            QStringLiteral("Quillet Sniper|Not Saved! Passwords not match or login not set") }));
    EXPECT_EQ(values.userName, QStringLiteral(" anna77 ")) << "blanks are kept";
    EXPECT_EQ(values.password, QStringLiteral("Pw-Anna"));
    EXPECT_EQ(values.leadMinutes, 2.0f);
    EXPECT_EQ(values.leadSeconds, 30.0f);
    // The stored Log entry is read back through scramble with kUserNameKey, and that must give the
    // name exactly as typed, blanks included.
    EXPECT_EQ(scramble(pref(QStringLiteral("Log")), kUserNameKey), QStringLiteral(" anna77 "));
    // Minutes and seconds are stored as whole-number text.
    EXPECT_EQ(pref(QStringLiteral("Min")), QStringLiteral("2"));
    EXPECT_EQ(pref(QStringLiteral("Sec")), QStringLiteral("30"));
    // The password is checked through readPreferences rather than against a raw stored entry.
    EXPECT_EQ(readPreferences(store).password, QStringLiteral("Pw-Anna"));
}

TEST_F(SetupDialogTest, CancelAndTheCloseBoxStoreNothing)
{
    // The same steps are ended once by the Cancel button and once by closing the window; both must
    // behave alike.
    for (const bool closeBox : { false, true }) {
        SetupValues values { QStringLiteral("anna77"), QStringLiteral("pw"), 1, 30 };
        DialogSession session(dialog, [&] {
            type(dialog.userNameBox(), QStringLiteral("someone"));
            QTest::mouseClick(dialog.minutesSpin()->upButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.secondsSpin()->downButton(), Qt::LeftButton);
            if (closeBox)
                dialog.close();
            else
                QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        });
        // false even though the name, minutes and seconds were all changed before cancelling.
        EXPECT_FALSE(dialog.run(values));
        EXPECT_TRUE(session.messages.isEmpty());
        EXPECT_EQ(values.userName, QStringLiteral("anna77"));
        EXPECT_EQ(values.leadMinutes, 1.0f);
        EXPECT_EQ(values.leadSeconds, 30.0f);
        // Not even an empty preference key is left behind.
        EXPECT_FALSE(SettingsStore(env.storePath()).keyExists(Keys::kPref));
        // The next opening starts from the program's values again.
        dialog.fillFrom(values);
        EXPECT_EQ(dialog.userNameBox()->text(), QStringLiteral("anna77"));
        EXPECT_EQ(dialog.minutesBox()->text(), QStringLiteral("1"));
    }
}

TEST_F(SetupDialogTest, APasswordThatCannotBeProtectedIsReportedAndNothingStored)
{
    // No keyring (no session bus) and no place for a key file: the data
    // folder would have to be made inside a plain file.
    const QString blocker = env.root() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // Any data folder would have to be made below a path such as root/not-a-folder/data, which
    // cannot be created because not-a-folder is a file.
    qputenv("XDG_DATA_HOME", (blocker + QStringLiteral("/data")).toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    SetupValues values { QStringLiteral("old"), QString(), 1, 30 };
    DialogSession session(dialog, [&] {
        type(dialog.userNameBox(), QStringLiteral("anna77"));
        type(dialog.passwordBox(), QStringLiteral("pw-anna"));
        type(dialog.confirmationBox(), QStringLiteral("pw-anna"));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        // The dialog stays up after the refusal, so Cancel is needed to end run().
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.run(values));
    // Restored before any ASSERT below can return early and leave the changed value for later
    // tests.
    qputenv("XDG_DATA_HOME", savedDataHome);
    // Only the start of the text is compared; the message goes on past it.
    ASSERT_EQ(session.messages.size(), 1);
    EXPECT_TRUE(
        session.messages.first().startsWith(QStringLiteral("Quillet Sniper|Not Saved! The password cannot be kept")))
        << qPrintable(session.messages.first());
    // Neither the name nor the password was stored on its own, and values.userName keeps its old
    // text.
    EXPECT_EQ(pref(QStringLiteral("Log")), QStringLiteral("<none>"));
    EXPECT_EQ(pref(QStringLiteral("Pas")), QStringLiteral("<none>"));
    EXPECT_EQ(values.userName, QStringLiteral("old"));
}

TEST(SetupCommand, OpensTheDialogOwnedByTheMainWindowAndSetsTheProgramsValues)
{
    Lifecycle::resetForTests();
    TempEnvironment env;
    {
        // The inner scope closes this store before the Application opens its own on the same path.
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        writeLeadTime(store, QStringLiteral("2"), QStringLiteral("0"));
    }
    Application app;
    ASSERT_TRUE(app.start(QString()));
    // The dialog is not built until the setup command is first used.
    EXPECT_EQ(app.setupPrompt().dialog(), nullptr) << "created on first use";
    QStringList seenValues;
    // Scheduled before trigger(), which returns only when the dialog has closed, so this runs
    // while the dialog is up; an ASSERT failing here leaves only the lambda.
    QTimer::singleShot(0, [&] {
        SetupDialog* dialog = app.setupPrompt().dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &app.mainWindow());
        EXPECT_TRUE(dialog->isModal());
        // Checked after trigger() returns, since a failure inside the lambda would not stop the
        // test.
        seenValues << dialog->userNameBox()->text() << dialog->minutesBox()->text() << dialog->secondsBox()->text();
        type(dialog->passwordBox(), QStringLiteral("new-pw"));
        type(dialog->confirmationBox(), QStringLiteral("new-pw"));
        // Seconds go from 0 to 1, while minutes stay at 2.
        QTest::mouseClick(dialog->secondsSpin()->upButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    });
    app.mainWindow().findChild<QAction*>(QStringLiteral("setup"))->trigger();
    EXPECT_EQ(seenValues, (QStringList { QStringLiteral("anna77"), QStringLiteral("2"), QStringLiteral("0") }));
    // A successful Save feeds the new password and lead time into the application's state.
    EXPECT_EQ(app.state().password, QStringLiteral("new-pw"));
    EXPECT_EQ(app.state().leadMinutes, 2.0f);
    EXPECT_EQ(app.state().leadSeconds, 1.0f);
    app.mainWindow().closeFromProgram();
}
