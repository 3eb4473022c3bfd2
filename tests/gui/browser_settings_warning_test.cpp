// The browser settings warning: its texts and looks, the correction with its
// restart message and delayed exit, and the browser's questions before a move.
#include "common/Contrast.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/SetupPrompt.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/BrowserSettingsWarning.h"
#include "upkeep/ui/NavigationPrompt.h"
#include "upkeep/ui/SetupDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

TEST(BrowserSettingsWarning, TextsAndLooks)
{
    TempEnvironment env;
    SettingsStore store(env.storePath());
    BrowserSettingsWarning warning(store);
    // Fixed object name and title, trailing space included.
    EXPECT_EQ(warning.objectName(), QStringLiteral("IeMessage"));
    EXPECT_EQ(warning.windowTitle(), QStringLiteral("Internet Options Warning "));
    // Not modal, so it does not block the window it appears over.
    EXPECT_FALSE(warning.isModal());
    auto* frame = warning.findChild<QGroupBox*>(QStringLiteral("importantGroup"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Important  : "));
    EXPECT_TRUE(frame->font().bold());
    // An invalid colour ({}) in a row means that label's colour is not checked.
    const struct {
        const char* name;
        const char* text;
        bool bold;
        QColor colour;
    } labels[] = {
        { "detectedLabel", "One of the following internet options settings was detected on your PC:", true, Qt::red },
        { "redirectItemLabel", "a) Display message when form submission are redirected.", false, {} },
        { "zoneCrossingItemLabel", "b) Display message when changing between secure and non-secure  webpages.", false,
            {} },
        { "secureConnectionsItemLabel", "c) Secure connections disabled.", false, {} },
        { "reassuranceLabel",
            "Quillet Sniper needs to correct this in order to improve accuracy of the sniper function.  This will not "
            "harm your internet security.",
            false, QColor(0, 0, 0x80) },
    };
    // Polished first so the style's fonts and palettes are in place before they are read.
    warning.ensurePolished();
    for (const auto& l : labels) {
        auto* label = frame->findChild<QLabel*>(QString::fromLatin1(l.name));
        ASSERT_NE(label, nullptr) << l.name;
        label->ensurePolished();
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(label->font().bold(), l.bold) << l.name;
        if (l.colour.isValid()) {
            // The colour, or the nearest shade of it that reads on the window.
            const QColor shown = label->palette().color(QPalette::WindowText);
            // readableAgainst may shift the wanted colour until it reaches kComfortableContrast
            // against the window background. The hue check below confirms only the shade moved.
            EXPECT_EQ(shown, readableAgainst(l.colour, warning.palette().color(QPalette::Window), kComfortableContrast))
                << l.name;
            EXPECT_EQ(shown.hue(), l.colour.hue()) << l.name;
        }
    }
    QStringList buttons;
    for (const QPushButton* button : warning.findChildren<QPushButton*>())
        buttons << button->text();
    // Exactly one push button, with this text.
    EXPECT_EQ(buttons, QStringList { QStringLiteral("Correct this for me !") });
}

TEST(BrowserSettingsWarning, CorrectionWritesShowsTheMessageThenAsksForTheExit)
{
    TempEnvironment env;
    SettingsStore store(env.storePath());
    // One unfavourable value is set before the warning reads the store.
    store.writeNumber(Keys::kInternetSettings, QStringLiteral("WarnOnPostRedirect"), 1);
    BrowserSettingsWarning warning(store);
    warning.show();
    QSignalSpy exitAsked(&warning, &BrowserSettingsWarning::delayedExitRequested);
    QStringList seen;
    // The restart message is modal and opens inside the click, so this timer runs in its event
    // loop. It records what it sees, then accepts the box so mouseClick can return.
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // While the message is up the values are written and the exit not yet asked for.
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            // Each value is read with 9 as the default, so a value never written would show as 9.
            // SecureProtocols is printed in hex. Last comes the number of exit requests so far,
            // which must be 0 while the box is up.
            seen << QString::number(store.readNumber(Keys::kInternetSettings, QStringLiteral("WarnOnPostRedirect"), 9))
                    + QLatin1Char(',')
                    + QString::number(
                        store.readNumber(Keys::kInternetSettings, QStringLiteral("WarnonZoneCrossing"), 9))
                    + QLatin1Char(',')
                    + QString::number(store.readNumber(Keys::kInternetSettings, QStringLiteral("SecureProtocols")), 16)
                    + QLatin1Char(',') + QString::number(exitAsked.count());
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            box->accept();
        }
    });
    answerer.start();
    QTest::mouseClick(warning.correctButton(), Qt::LeftButton);
    // Both warning values read 0 with the box still open, and the exit is not yet asked for.
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("Quillet Sniper|Please start Quillet Sniper sgain to changes take effect"),
            QStringLiteral("0,0,2800,0") }));
    // The exit is asked for exactly once, after the message was accepted, and the warning is
    // hidden.
    EXPECT_EQ(exitAsked.count(), 1);
    EXPECT_FALSE(warning.isVisible());
}

TEST(BrowserSettingsWarning, ClosingTheWindowChangesNothing)
{
    TempEnvironment env;
    SettingsStore store(env.storePath());
    // Only the one unfavourable value: the others of a new store taken away.
    store.deleteKey(Keys::kInternetSettings);
    store.writeNumber(Keys::kInternetSettings, QStringLiteral("WarnonZoneCrossing"), 1);
    BrowserSettingsWarning warning(store);
    QSignalSpy exitAsked(&warning, &BrowserSettingsWarning::delayedExitRequested);
    warning.show();
    // Closed without pressing the button.
    warning.close();
    EXPECT_EQ(store.readNumber(Keys::kInternetSettings, QStringLiteral("WarnonZoneCrossing")), 1u);
    EXPECT_FALSE(store.keyExists(Keys::kInternetSettings + QStringLiteral("\\x")));
    // The key still holds exactly one value, the unfavourable one.
    EXPECT_EQ(store.valuesOf(Keys::kInternetSettings).size(), 1);
    EXPECT_EQ(exitAsked.count(), 0);
}

// At start-up: the warning comes only for unfavourable settings, without an
// owner and without holding start-up; after the correction the delayed-exit
// timer runs, and its tick closes the setup dialog and ends the program.
TEST(BrowserSettingsWarning, StartUpShowsItAndTheCorrectionEndsTheProgram)
{
    // The favourable pass must show no warning; the unfavourable pass goes on through the
    // correction to the program's end.
    for (const bool favourable : { true, false }) {
        // Reset each pass, because the unfavourable pass leaves Lifecycle ending.
        Lifecycle::resetForTests();
        TempEnvironment env;
        {
            SettingsStore store(env.storePath());
            pointSitesAt(store, closedSite());
            ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
            if (!favourable)
                store.writeNumber(Keys::kInternetSettings, QStringLiteral("SecureProtocols"), 0);
        }
        Application app;
        ASSERT_TRUE(app.start(QString()));
        BrowserSettingsWarning* warning = app.browserSettingsWarning();
        if (favourable) {
            EXPECT_EQ(warning, nullptr);
            continue;
        }
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->isVisible());
        EXPECT_EQ(warning->parentWidget(), nullptr);
        // The delayed-exit timer only starts after the correction.
        EXPECT_FALSE(app.delayedExitTimer().isActive());
        QTimer answerer;
        answerer.setInterval(10);
        // Accepts the restart message that correct() shows modally, so correct() returns.
        QObject::connect(&answerer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        answerer.start();
        warning->correct();
        EXPECT_TRUE(app.delayedExitTimer().isActive());
        // The delayed exit comes after 1000 ms, and until it fires the program is not yet ending.
        EXPECT_EQ(app.delayedExitTimer().interval(), 1000);
        EXPECT_FALSE(Lifecycle::ending());
        // The tick comes while the setup dialog is open: the dialog closes and
        // the program ends (this returns when the timer has fired).
        app.setupPrompt().open(&app.mainWindow());
        EXPECT_FALSE(app.setupPrompt().dialog()->isVisible());
        EXPECT_TRUE(Lifecycle::ending());
        // Cleared so the favourable pass, or a later test, does not start in an ending state.
        Lifecycle::resetForTests();
    }
}

TEST(NavigationGuard, AsksEachDueQuestionAndANoStopsTheMove)
{
    using Q = NavigationQuestion;
    const QUrl secure(QStringLiteral("https://signin.example/"));
    const QUrl plain(QStringLiteral("http://offer.example/"));
    const struct {
        BrowserSettings settings;
        QUrl from, to;
        bool redirectedPost;
        QList<bool> answers; // the user's answers, in order
        QList<Q> asked;
        // Matching the cases: the first settings number gates the redirected-form question, asked
        // only when redirectedPost is true. The second gates the zone-crossing question, asked
        // only when from and to differ in scheme. The third number is the same in every case.
        bool goesOn;
    } cases[] = {
        { { 0, 0, 0x800 }, secure, plain, true, {}, {}, true },
        { { 1, 0, 0x800 }, plain, plain, true, { true }, { Q::RedirectedFormSubmission }, true },
        { { 1, 0, 0x800 }, plain, plain, true, { false }, { Q::RedirectedFormSubmission }, false },
        { { 0, 1, 0x800 }, secure, plain, false, { true }, { Q::ZoneCrossing }, true },
        { { 1, 1, 0x800 }, plain, secure, true, { true, false }, { Q::RedirectedFormSubmission, Q::ZoneCrossing },
            false },
        { { 1, 1, 0x800 }, plain, secure, true, { false }, { Q::RedirectedFormSubmission }, false },
    };
    for (const auto& c : cases) {
        QList<Q> asked;
        QList<bool> answers = c.answers;
        const auto guard = makeNavigationGuard(c.settings, [&](Q question, const QUrl& to) {
            asked << question;
            EXPECT_EQ(to, c.to);
            // Once the answer list runs out, the reply is yes, so a case lists answers only up to
            // its first no.
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        EXPECT_EQ(guard(c.from, c.to, c.redirectedPost), c.goesOn);
        // The questions come in order, redirected form first. A no stops the move there, so in the
        // last case the zone-crossing question is never asked.
        EXPECT_EQ(asked, c.asked);
    }
    // The question text names the destination address.
    EXPECT_TRUE(navigationQuestionText(Q::ZoneCrossing, plain).contains(QLatin1String("http://offer.example/")));
}
