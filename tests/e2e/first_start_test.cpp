// The first starts of a new user: the setup dialog asked for and filled in,
// and the browser settings warning with its correction and the restart.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/Scrambler.h"
#include "store/SettingsStore.h"
#include "support/PrivateDisplay.h"
#include "support/PrivateNetwork.h"
#include "support/ProgramRun.h"
#include "support/ScreenDriver.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"
#include "upkeep/BrowserSettingsCheck.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;
namespace screen = quillet::test::ScreenDriver;

namespace {

// Asks the screen driver for the named window in the report and only checks that one was found;
// the tests use it both to wait for a window and to check that one is absent.
bool hasWindow(const QJsonObject& report, const QString& name)
{
    return screen::window(report, name).has_value();
}

// The message box on the screen, if any, as "caption|text".
QString messageBox(const QJsonObject& report)
{
    // The box is found by its class name; an empty result means no box is shown, so callers test
    // isEmpty. For example, caption "Quillet Sniper" and label "Please Setup your Ebay User and
    // Password" give "Quillet Sniper|Please Setup your Ebay User and Password".
    const auto box = screen::window(report, QStringLiteral("QMessageBox"));
    if (!box)
        return {};
    // Without the label control the text part is empty, but the caption and the bar still make the
    // result non-empty, so a box without a label still counts as shown.
    const auto text = screen::control(*box, QStringLiteral("qt_msgbox_label"));
    return (*box)[QStringLiteral("title")].toString() + QLatin1Char('|')
        + (text ? (*text)[QStringLiteral("text")].toString() : QString());
}

// Clicks a control of a window that the report shows.
void clickControl(const QJsonObject& report, const QString& windowName, const QString& control)
{
    // ASSERT_* in a void helper ends only this helper: the calling test records the fatal failure
    // but goes on with its next line.
    const auto window = screen::window(report, windowName);
    ASSERT_TRUE(window.has_value()) << qPrintable(windowName);
    const auto target = screen::control(*window, control);
    ASSERT_TRUE(target.has_value()) << qPrintable(control);
    // The click lands at the centre of the control's rectangle as the report gives it, so the
    // report must be recent enough that the control has not moved.
    ASSERT_TRUE(screen::click(screen::centre(*target)));
}

// Clicks into a text box, empties it and types text.
void typeInto(const QJsonObject& report, const QString& windowName, const QString& box, const QString& text)
{
    clickControl(report, windowName, box);
    // Select-all then BackSpace empties whatever the box held, so the typed text replaces it
    // rather than being appended; with empty text the box is left empty.
    screen::key(QStringLiteral("ctrl+a"));
    screen::key(QStringLiteral("BackSpace"));
    if (!text.isEmpty())
        screen::typeText(text);
}

// Polls the program's reports while `holds` is true of them, until the
// program's clock line (set every two seconds) has changed `turns` times, so
// its timers have run on meanwhile. Gives the last report (empty once the
// program has ended).
QJsonObject afterClockTurns(ProgramRun& program, int turns, const std::function<bool(const QJsonObject&)>& holds)
{
    // The starting clock line is the reference; only a change from it counts as a turn.
    QJsonObject report = program.report();
    QString clock = report[QStringLiteral("clock")].toString();
    QDeadlineTimer deadline(30'000);
    // The loop stops on whichever comes first: `turns` changes seen, an empty report (the program
    // ended), `holds` turning false, or 30 s. With turns = 2 and a line set every two seconds, it
    // normally returns after about four seconds.
    for (int seen = 0; seen < turns && !report.isEmpty() && holds(report) && !deadline.hasExpired();) {
        QThread::msleep(150);
        report = program.report();
        const QString now = report[QStringLiteral("clock")].toString();
        // An empty report never counts as a turn; it ends the loop on the next check instead.
        if (!report.isEmpty() && now != clock) {
            ++seen;
            clock = now;
        }
    }
    return report;
}

// Everything the store keeps on disk, the journal included.
QByteArray storeFiles(const QString& storePath)
{
    // Every regular file in the store's folder is read, not only the store file, so a password in
    // a journal or side file is also caught. A file that cannot be opened is skipped.
    QByteArray bytes;
    const QFileInfo info(storePath);
    for (const QFileInfo& file : QDir(info.absolutePath()).entryInfoList(QDir::Files)) {
        QFile f(file.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll();
    }
    return bytes;
}

} // namespace

// Each test gets its own fixture object and therefore its own env, so no store carries over
// between tests.
class FirstStart : public OnPrivateDisplay {
protected:
    TempEnvironment env;
};

// A new user's first start: no store yet. The program makes it with the
// embedded browser's settings favourable, so the only window is the setup
// dialog; the main window follows it, and the program runs on (no restart).
// The store starts with the real site's addresses, so the program runs in a
// network of its own from which nothing leaves the machine.
TEST_F(FirstStart, AFreshHomeShowsTheSetupDialogAloneThenTheMainWindow)
{
    PrivateNetwork network;
    // Without the private network the program would start with the real site's addresses, so the
    // test is skipped with the reason instead of run.
    if (!network.ready())
        GTEST_SKIP() << "cannot make a private network namespace: " << qPrintable(network.why());
    // The store must not exist yet, or this would not be a first start.
    ASSERT_FALSE(QFileInfo::exists(env.storePath()));
    // Started with no arguments, from the built binary, inside the private network.
    ProgramRun program({}, builtBinary(QStringLiteral("src/quillet-sniper")), false, network.inside());
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    QJsonObject report
        = waitFor(program, 20, [](const QJsonObject& r) { return hasWindow(r, QStringLiteral("frmSetup")); });
    ASSERT_TRUE(hasWindow(report, QStringLiteral("frmSetup"))) << qPrintable(program.errorOutput());
    // Alone means no message box, no browser settings warning and no main window beside the
    // dialog.
    EXPECT_TRUE(messageBox(report).isEmpty()) << qPrintable(messageBox(report));
    EXPECT_FALSE(hasWindow(report, QStringLiteral("IeMessage")));
    EXPECT_FALSE(hasWindow(report, QStringLiteral("frmWatch"))) << "the dialog comes alone";
    screenshot(QStringLiteral("first-start-setup"));
    {
        // The store is opened in a block of its own, so this SettingsStore goes out of scope
        // before the test goes on.
        SettingsStore store(env.storePath());
        // The settings the program wrote are already favourable, which is why no warning window
        // appeared.
        EXPECT_TRUE(browserSettingsFavourable(readBrowserSettings(store)));
    }

    const QString setup = QStringLiteral("frmSetup");
    typeInto(report, setup, QStringLiteral("userNameBox"), QStringLiteral("newcomer"));
    typeInto(report, setup, QStringLiteral("passwordBox"), QStringLiteral("first-Pass"));
    // The confirmation matches the password, so Save is expected to store them and close the
    // dialog.
    typeInto(report, setup, QStringLiteral("confirmationBox"), QStringLiteral("first-Pass"));
    clickControl(report, setup, QStringLiteral("Save"));

    report = waitFor(program, 20, [](const QJsonObject& r) {
        return !hasWindow(r, QStringLiteral("frmSetup")) && hasWindow(r, QStringLiteral("frmWatch"));
    });
    EXPECT_FALSE(hasWindow(report, setup));
    EXPECT_TRUE(hasWindow(report, QStringLiteral("frmWatch")));
    EXPECT_FALSE(hasWindow(report, QStringLiteral("IeMessage")));
    // Two turns of the clock line: the program runs on, with no request and no restart.
    report = afterClockTurns(program, 2, [](const QJsonObject& r) { return messageBox(r).isEmpty(); });
    // An empty report means the program ended, which here would be a restart or a crash.
    ASSERT_FALSE(report.isEmpty()) << "the program ended: " << qPrintable(program.errorOutput());
    EXPECT_TRUE(messageBox(report).isEmpty()) << qPrintable(messageBox(report));
    EXPECT_TRUE(hasWindow(report, QStringLiteral("frmWatch")));
    screenshot(QStringLiteral("first-start-main-window"));
    {
        SettingsStore store(env.storePath());
        // The user name is kept scrambled under "Log"; scrambling the stored value with
        // kUserNameKey gives the clear name back.
        EXPECT_EQ(
            scramble(store.readText(Keys::kPref, QStringLiteral("Log")), kUserNameKey), QStringLiteral("newcomer"));
    }
    ASSERT_TRUE(program.terminate());
}

TEST_F(FirstStart, SetupIsAskedForAndOnlyMatchingPasswordsAreSaved)
{
    {
        SettingsStore store(env.storePath());
        // No login is stored and the sites point at closedSite(), so the program's first act is to
        // ask for setup.
        pointSitesAt(store, closedSite());
    }
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());

    // The request for setup comes first as a box; its OK leads to the dialog.
    QJsonObject report = waitFor(program, 15, [](const QJsonObject& r) { return !messageBox(r).isEmpty(); });
    EXPECT_EQ(messageBox(report), QStringLiteral("Quillet Sniper|Please Setup your Ebay User and Password"));
    clickControl(report, QStringLiteral("QMessageBox"), QStringLiteral("OK"));

    report = waitFor(program, 15, [](const QJsonObject& r) { return hasWindow(r, QStringLiteral("frmSetup")); });
    const auto dialog = screen::window(report, QStringLiteral("frmSetup"));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ((*dialog)[QStringLiteral("title")].toString(), QStringLiteral("Setup / Options"));
    // The dialog opens with the default lead of 1 minute and 30 seconds, since nothing is stored
    // yet.
    EXPECT_EQ((*screen::control(*dialog, QStringLiteral("minutesBox")))[QStringLiteral("text")].toString(),
        QStringLiteral("1"));
    EXPECT_EQ((*screen::control(*dialog, QStringLiteral("secondsBox")))[QStringLiteral("text")].toString(),
        QStringLiteral("30"));

    // Passwords that differ: the message, and nothing stored.
    const QString setup = QStringLiteral("frmSetup");
    typeInto(report, setup, QStringLiteral("userNameBox"), QStringLiteral("anna77"));
    typeInto(report, setup, QStringLiteral("passwordBox"), QStringLiteral("s3cret-Pass"));
    // The confirmation differs from the password in one letter, so Save must refuse.
    typeInto(report, setup, QStringLiteral("confirmationBox"), QStringLiteral("s3cret-Pazz"));
    // Minutes go from 1 to 2 before the failed save. The wait below makes sure the dialog shows 2
    // before Save is pressed, and the final "Min" of "2" then shows the change survived the
    // refusal.
    clickControl(report, setup, QStringLiteral("minutesUp"));
    report = waitFor(program, 10, [](const QJsonObject& r) {
        const auto d = screen::window(r, QStringLiteral("frmSetup"));
        return d
            && (*screen::control(*d, QStringLiteral("minutesBox")))[QStringLiteral("text")].toString()
            == QLatin1String("2");
    });
    if (const auto shown = screen::window(report, setup))
        screenshot(QStringLiteral("setup-dialog"), screen::rectangle(*shown));
    clickControl(report, setup, QStringLiteral("Save"));
    report = waitFor(program, 10, [](const QJsonObject& r) { return !messageBox(r).isEmpty(); });
    EXPECT_EQ(messageBox(report), QStringLiteral("Quillet Sniper|Not Saved! Passwords not match or login not set"));
    {
        SettingsStore store(env.storePath());
        EXPECT_EQ(
            store.readText(Keys::kPref, QStringLiteral("Log"), QStringLiteral("<none>")), QStringLiteral("<none>"));
        EXPECT_EQ(
            store.readText(Keys::kPref, QStringLiteral("Pas"), QStringLiteral("<none>")), QStringLiteral("<none>"));
        EXPECT_EQ(
            store.readText(Keys::kPref, QStringLiteral("Min"), QStringLiteral("<none>")), QStringLiteral("<none>"));
    }
    clickControl(report, QStringLiteral("QMessageBox"), QStringLiteral("OK"));

    // The dialog stays with its fields; a matching confirmation saves.
    report = waitFor(program, 10,
        [](const QJsonObject& r) { return messageBox(r).isEmpty() && hasWindow(r, QStringLiteral("frmSetup")); });
    const auto kept = screen::window(report, setup);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*screen::control(*kept, QStringLiteral("userNameBox")))[QStringLiteral("text")].toString(),
        QStringLiteral("anna77"));
    // "s3cret-Pass" has 11 characters: the report gives the password box's length but never its
    // text.
    EXPECT_EQ((*screen::control(*kept, QStringLiteral("passwordBox")))[QStringLiteral("length")].toInt(), 11);
    EXPECT_TRUE((*screen::control(*kept, QStringLiteral("passwordBox")))[QStringLiteral("text")].toString().isEmpty())
        << "a password box never tells its text";
    // Only the confirmation is retyped; the user name and password kept from the refused attempt
    // are what get saved.
    typeInto(report, setup, QStringLiteral("confirmationBox"), QStringLiteral("s3cret-Pass"));
    clickControl(report, setup, QStringLiteral("Save"));
    report = waitFor(program, 10, [](const QJsonObject& r) { return !hasWindow(r, QStringLiteral("frmSetup")); });
    EXPECT_FALSE(hasWindow(report, setup));
    EXPECT_TRUE(messageBox(report).isEmpty()) << "the sign-in is set: no second request";

    SettingsStore store(env.storePath());
    EXPECT_EQ(scramble(store.readText(Keys::kPref, QStringLiteral("Log")), kUserNameKey), QStringLiteral("anna77"));
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("Min")), QStringLiteral("2"));
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("Sec")), QStringLiteral("30"));
    const Preferences prefs = readPreferences(store);
    // readPreferences turns the stored form back into the clear password, while the raw files
    // checked next must not contain it.
    EXPECT_EQ(prefs.password, QStringLiteral("s3cret-Pass"));
    EXPECT_FALSE(storeFiles(env.storePath()).contains("s3cret-Pass")) << "the password is never kept in clear";
    ASSERT_TRUE(program.terminate());
    // Checked again after the program ended, so anything written at exit is covered too.
    EXPECT_FALSE(storeFiles(env.storePath()).contains("s3cret-Pass"));
}

TEST_F(FirstStart, UnfavourableBrowserSettingsAreCorrectedAndTheProgramRestarts)
{
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        // writeLogin reports success, so a store that could not be written stops the test before
        // the program starts.
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        // Only one setting is unfavourable; the warning lists all three all the same.
        store.writeNumber(Keys::kInternetSettings, BrowserSettingNames::kWarnOnZoneCrossing, 1);
        store.writeNumber(Keys::kInternetSettings, BrowserSettingNames::kWarnOnPostRedirect, 1);
        // After the correction the protocols value is kSsl3 with kTls12 and kTls13 added, as
        // checked below, so the bit written here is kept.
        store.writeNumber(Keys::kInternetSettings, BrowserSettingNames::kSecureProtocols, SecureProtocolBits::kSsl3);
    }
    {
        // The first run lives in a block of its own, so its ProgramRun is gone before the second
        // start.
        ProgramRun program;
        ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
        QJsonObject report
            = waitFor(program, 10, [](const QJsonObject& r) { return hasWindow(r, QStringLiteral("IeMessage")); });
        const auto warning = screen::window(report, QStringLiteral("IeMessage"));
        ASSERT_TRUE(warning.has_value());
        EXPECT_EQ((*warning)[QStringLiteral("title")].toString(), QStringLiteral("Internet Options Warning "));
        // The warning is not modal: the program's clock and timers keep running while it is shown.
        EXPECT_FALSE((*warning)[QStringLiteral("modal")].toBool());
        EXPECT_EQ(screen::texts(*warning, QStringLiteral("frame")), QStringList { QStringLiteral("Important  : ") });
        EXPECT_EQ(screen::texts(*warning, QStringLiteral("label")),
            (QStringList {
                QStringLiteral("One of the following internet options settings was detected on your PC:"),
                QStringLiteral("a) Display message when form submission are redirected."),
                QStringLiteral("b) Display message when changing between secure and non-secure  webpages."),
                QStringLiteral("c) Secure connections disabled."),
                QStringLiteral("Quillet Sniper needs to correct this in order to improve accuracy of the sniper "
                               "function.  This will not harm your internet security."),
            }));
        EXPECT_EQ(
            screen::texts(*warning, QStringLiteral("button")), QStringList { QStringLiteral("Correct this for me !") });
        screenshot(QStringLiteral("browser-settings-warning"));

        // The button is clicked by its caption, which serves as its control name in the report.
        clickControl(report, QStringLiteral("IeMessage"), QStringLiteral("Correct this for me !"));
        report = waitFor(program, 10, [](const QJsonObject& r) { return !messageBox(r).isEmpty(); });
        EXPECT_EQ(messageBox(report),
            QStringLiteral("Quillet Sniper|Please start Quillet Sniper sgain to changes take effect"));
        {
            SettingsStore store(env.storePath());
            // The correction is written to the store before the restart box is closed, so it is
            // read while the program still waits.
            const BrowserSettings settings = readBrowserSettings(store);
            // Both warning flags are set to 0, and the protocols keep their old bit with the two
            // TLS bits added.
            EXPECT_EQ(settings.warnOnPostRedirect, 0u);
            EXPECT_EQ(settings.warnOnZoneCrossing, 0u);
            EXPECT_EQ(settings.secureProtocols,
                SecureProtocolBits::kSsl3 | SecureProtocolBits::kTls12 | SecureProtocolBits::kTls13);
        }
        // The program waits for the box: the second before its end only starts
        // once the box is closed. Two turns of its clock mean it ran on for
        // well over that second with the box open.
        report = afterClockTurns(program, 2, [](const QJsonObject& r) { return !messageBox(r).isEmpty(); });
        // Still shown after two turns: the program did not close the box or exit by itself.
        EXPECT_FALSE(messageBox(report).isEmpty());
        clickControl(report, QStringLiteral("QMessageBox"), QStringLiteral("OK"));
        // After OK the program ends on its own within 15 s with exit code 0, and the test does not
        // terminate it.
        ASSERT_TRUE(program.waitForExit(std::chrono::seconds(15))) << qPrintable(program.errorOutput());
        EXPECT_EQ(program.exitCode(), 0);
    }
    // The next start finds the settings favourable.
    ProgramRun again;
    ASSERT_TRUE(again.waitUntilRunning()) << qPrintable(again.errorOutput());
    // A single report, taken just after the start, is enough: the warning would be the first
    // window if the settings were still unfavourable.
    const QJsonObject report = again.report();
    ASSERT_FALSE(report.isEmpty());
    EXPECT_FALSE(hasWindow(report, QStringLiteral("IeMessage")));
    ASSERT_TRUE(again.terminate());
}
