// The real program on a settings file it cannot write, or cannot read, or
// that another connection holds locked: what it still shows, what it tells the
// user, and that nothing set is lost on the way out.
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "store/SqliteDatabase.h"
#include "support/EventWait.h"
#include "support/NamedChild.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"
#include "support/ScreenDriver.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillet;
using namespace quillet::test;
namespace screen = quillet::test::ScreenDriver;

namespace {

constexpr int kItemCount = 9;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList itemsOf(const QJsonObject& report)
{
    QStringList items;
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray())
        items << row[QStringLiteral("Item #")].toString();
    return items;
}

QStringList messagesOf(const QJsonObject& report)
{
    QStringList messages;
    for (const QJsonValue& message : report.value(QStringLiteral("messages")).toArray())
        messages << message.toString();
    return messages;
}

// The state report once a message box is on screen (or the last one after 10 s).
QJsonObject reportWithMessage(ProgramRun& program)
{
    return waitFor(program, 10, [](const QJsonObject& report) { return !messagesOf(report).isEmpty(); });
}

} // namespace

TEST(StoreTrouble, AStoreThatCannotBeWrittenShowsItsListAndSaysWhyChangesAreNotSaved)
{
    const struct {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
    } cases[] = {
        { "file", 0400, 0700 },
        { "folder", 0600, 0500 },
    };
    for (const auto& c : cases) {
        TempEnvironment env;
        const QString folder = QFileInfo(env.storePath()).absolutePath();
        QStringList stored;
        {
            SettingsStore store(env.storePath());
            pointSitesAt(store, closedSite());
            ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
            for (int i = kItemCount; i >= 1; --i) {
                const QString item = QString::number(4100 + i);
                store.writeText(Keys::item(item), QStringLiteral("Title"), QStringLiteral("Lot ") + item);
                store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
                stored.prepend(item);
            }
        }
        ASSERT_EQ(::chmod(QFile::encodeName(env.storePath()).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QByteArray before = contentOf(env.storePath());
        {
            ProgramRun program({ QStringLiteral("/show") }, builtBinary(QStringLiteral("src/quillet-sniper")), true);
            ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
            const QJsonObject report = reportWithMessage(program);
            EXPECT_EQ(itemsOf(report), stored) << c.what;
            // Signed in from the file: no request for the setup.
            const QStringList messages = messagesOf(report);
            ASSERT_EQ(messages.size(), 1) << c.what << ' ' << qPrintable(messages.join(QLatin1Char('\n')));
            EXPECT_TRUE(messages.first().startsWith(
                QStringLiteral("Quillet Sniper|Changes cannot be saved: the settings file\n%1\ncannot be written "
                               "(Permission denied).\n")
                    .arg(env.storePath())))
                << qPrintable(messages.first());
            screenshot(QStringLiteral("store-read-only-") + QLatin1String(c.what));
            ASSERT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
        }
        EXPECT_EQ(contentOf(env.storePath()), before) << c.what;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

TEST(StoreTrouble, AnUnreadableStoreIsMovedAsideAndTheKeptCopyIsNamed)
{
    TempEnvironment env;
    const QString folder = QFileInfo(env.storePath()).absolutePath();
    QDir().mkpath(folder);
    const QByteArray garbage(4096, '#');
    ASSERT_FALSE(writeFile(env.storePath(), garbage).isEmpty());

    // In the tray: the fresh store has no sign-in, and a shown window would ask for it first.
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const QJsonObject report = reportWithMessage(program);
    const QStringList kept = QDir(folder).entryList({ QStringLiteral("settings.db.corrupt-*") }, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptCopy = QDir(folder).filePath(kept.first());
    EXPECT_EQ(contentOf(keptCopy), garbage);
    EXPECT_TRUE(messagesOf(report).contains(
        QStringLiteral("Quillet Sniper|The settings file\n%1\ncould not be read, so a new one was started. The old "
                       "file was moved aside and kept as\n%2\nThe watch list and settings it held are not in the new "
                       "file.")
            .arg(env.storePath(), keptCopy)))
        << qPrintable(QString::fromUtf8(QJsonDocument(report).toJson()));
    screenshot(QStringLiteral("store-moved-aside"));
    ASSERT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
}

namespace {

// The program's visible message boxes of one name.
QList<QMessageBox*> visibleBoxes(const QString& name)
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && box->objectName() == name)
            boxes << box;
    }
    return boxes;
}

// Answers the next modal box of that name (for as long as the watcher lives),
// keeping its text.
class BoxAnswerer final {
public:
    BoxAnswerer(const QString& name, QMessageBox::StandardButton answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, name, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != name)
                return;
            texts << box->text();
            box->button(answer)->click();
        });
        m_timer.start(50);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

QStringList storedItems(const QString& path)
{
    SettingsStore store(path);
    return store.subkeys(Keys::kItems);
}

void addByNumber(MainWindow& window, const QString& number)
{
    named<QLineEdit>(window, "Text1")->setText(number);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
}

} // namespace

// Another connection holds the store's write lock: adds show at once, the
// failure is told once, the rows land within the retry after the lock goes;
// an Exit while it still fails asks, leaves a private copy, and the next start
// offers that copy back.
TEST(StoreTrouble, ALockedStoreIsToldOnceRetriedAndAnExitLeavesACopyTheNextStartRestores)
{
    Lifecycle::resetForTests();
    TempEnvironment env;
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        store.writeText(Keys::item(QStringLiteral("4101")), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
    }
    const QString copyPath = env.storePath() + QStringLiteral(".unsaved-list");

    auto app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    MainWindow& window = app->mainWindow();

    SqliteDatabase other;
    ASSERT_EQ(other.open(env.storePath()), 0);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0) << qPrintable(other.lastError());

    addByNumber(window, QStringLiteral("4102"));
    addByNumber(window, QStringLiteral("4103"));
    EXPECT_GT(app->model().findRowOfItem(QStringLiteral("4102")), 0);
    EXPECT_GT(app->model().findRowOfItem(QStringLiteral("4103")), 0);
    ASSERT_TRUE(waitUntil([] { return !visibleBoxes(QStringLiteral("saveFailed")).isEmpty(); }, 10));
    const QList<QMessageBox*> told = visibleBoxes(QStringLiteral("saveFailed"));
    ASSERT_EQ(told.size(), 1) << "told once, not once a change";
    EXPECT_EQ(told.first()->text(),
        QStringLiteral("The watch list could not be saved to %1: database is locked.\nYour changes are kept in the "
                       "window and saved again every half minute until that works.")
            .arg(env.storePath()));
    EXPECT_EQ(storedItems(env.storePath()), QStringList { QStringLiteral("4101") });
    screenshot(QStringLiteral("store-locked-told"));

    // The lock goes: the next retry saves both rows, and the message goes with the trouble.
    ASSERT_EQ(other.exec("COMMIT"), 0);
    EXPECT_TRUE(waitUntil([&] { return storedItems(env.storePath()).size() == 3; }, 75))
        << qPrintable(storedItems(env.storePath()).join(u' '));
    EXPECT_EQ(storedItems(env.storePath()),
        (QStringList { QStringLiteral("4101"), QStringLiteral("4102"), QStringLiteral("4103") }));
    EXPECT_TRUE(waitUntil([] { return visibleBoxes(QStringLiteral("saveFailed")).isEmpty(); }, 5));

    // Locked again: a new row, then Exit. The program asks; yes leaves the copy.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0);
    addByNumber(window, QStringLiteral("4104"));
    {
        BoxAnswerer answer(QStringLiteral("exitUnsaved"), QMessageBox::Yes);
        emit app->tray().exitRequested();
        ASSERT_EQ(answer.texts.size(), 1);
        EXPECT_EQ(answer.texts.first(),
            QStringLiteral("Your last changes could not be saved: database is locked. Exit anyway?"));
    }
    EXPECT_TRUE(Lifecycle::ending());
    app.reset();
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(copyPath).constData(), &info), 0) << "a copy beside the store";
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_FALSE(storedItems(env.storePath()).contains(QStringLiteral("4104")));
    ASSERT_EQ(other.exec("COMMIT"), 0);
    other.close();

    // The next start offers the copy; yes puts its rows back and in the store, and the copy goes.
    Lifecycle::resetForTests();
    // The end asked the application to quit, which stops every later nested
    // loop (the question's) at once; a fresh event loop, as a new process has.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    {
        BoxAnswerer answer(QStringLiteral("restoreUnsavedList"), QMessageBox::Yes);
        app = std::make_unique<Application>();
        ASSERT_TRUE(app->start(QStringLiteral("/show")));
        ASSERT_EQ(answer.texts.size(), 1);
        EXPECT_TRUE(answer.texts.first().contains(QLatin1String("with 4 item(s)"))) << qPrintable(answer.texts.first());
    }
    for (const char* item : { "4101", "4102", "4103", "4104" })
        EXPECT_GT(app->model().findRowOfItem(QString::fromLatin1(item)), 0) << item;
    EXPECT_EQ(storedItems(env.storePath()),
        (QStringList {
            QStringLiteral("4101"), QStringLiteral("4102"), QStringLiteral("4103"), QStringLiteral("4104") }));
    EXPECT_FALSE(QFile::exists(copyPath));
    app.reset();
    Lifecycle::resetForTests();
}

// The pointer and keys go to this test's own display: on the shared one another
// test's window may lie where the add box is.
class StoreTroubleOnItsOwnDisplay : public OnPrivateDisplay { };

// A signal cannot ask: with the store still locked, the program keeps the copy
// and ends with a failing status, saying where the copy is.
TEST_F(StoreTroubleOnItsOwnDisplay, ASignalWhileTheStoreIsLockedLeavesTheCopyAndEndsWithStatusOne)
{
    TempEnvironment env;
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        store.writeText(Keys::item(QStringLiteral("4101")), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
    }
    const QString copyPath = env.storePath() + QStringLiteral(".unsaved-list");
    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    QJsonObject report = waitFor(
        program, 20, [](const QJsonObject& r) { return screen::window(r, QStringLiteral("frmWatch")).has_value(); });
    const auto main = screen::window(report, QStringLiteral("frmWatch"));
    ASSERT_TRUE(main.has_value());

    SqliteDatabase other;
    ASSERT_EQ(other.open(env.storePath()), 0);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0) << qPrintable(other.lastError());
    ASSERT_TRUE(screen::click(screen::centre(*screen::control(*main, QStringLiteral("Text1")))));
    screen::key(QStringLiteral("ctrl+a"));
    screen::typeText(QStringLiteral("4202"));
    ASSERT_TRUE(screen::click(screen::centre(*screen::control(*main, QStringLiteral("Command3")))));
    report = waitFor(
        program, 20, [](const QJsonObject& r) { return screen::window(r, QStringLiteral("saveFailed")).has_value(); });
    ASSERT_TRUE(screen::window(report, QStringLiteral("saveFailed")).has_value())
        << qPrintable(QJsonDocument(report).toJson());
    EXPECT_TRUE(itemsOf(report).contains(QStringLiteral("4202")));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.pid()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForExit(std::chrono::seconds(30))) << qPrintable(program.errorOutput());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.errorOutput().contains(QStringLiteral("a copy was kept as %1").arg(copyPath)))
        << qPrintable(program.errorOutput());
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(copyPath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(contentOf(copyPath).contains("\"Item\": \"4202\""));
    ASSERT_EQ(other.exec("COMMIT"), 0);
}
