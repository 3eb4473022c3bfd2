// The search window as the main window's button and menu and the tray menu open it.
#include "common/Lifecycle.h"
#include "search/ui/SearchWindow.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/SideWindows.h"
#include "shell/TrayIcon.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quillet;
using namespace quillet::test;

namespace {

// Finds each SearchWindow among the application's top-level windows; because the window is shown
// without a parent, counting these tells whether an opener made a second one.
QList<SearchWindow*> searchWindows()
{
    QList<SearchWindow*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<SearchWindow*>(top))
            found << window;
    }
    return found;
}

} // namespace

TEST(SearchWindowOpening, ButtonMenuAndTrayShowOneModelessWindowThatExitCloses)
{
    // The lifecycle is reset at the start, and again after the application is destroyed at the
    // end.
    Lifecycle::resetForTests();
    TempEnvironment env;
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw"));
    }
    auto app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    // No search window exists before the first opener runs.
    EXPECT_TRUE(searchWindows().isEmpty()) << "created on first use";

    MainWindow& main = app->mainWindow();
    // The openers run in turn, and all three must lead to one and the same window object,
    // remembered in first.
    const std::pair<const char*, std::function<void()>> openers[] = {
        { "search button",
            [&] { QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton); } },
        { "main menu", [&] { main.findChild<QAction*>(QStringLiteral("Search"))->trigger(); } },
        { "tray menu", [&] { app->tray().menu()->findChild<QAction*>(QStringLiteral("mnuSearch"))->trigger(); } },
    };
    SearchWindow* first = nullptr;
    for (const auto& [how, open] : openers) {
        open();
        const QList<SearchWindow*> windows = searchWindows();
        ASSERT_EQ(windows.size(), 1) << how;
        SearchWindow* window = windows.first();
        EXPECT_EQ(window->objectName(), QStringLiteral("frmSearch")) << how;
        EXPECT_TRUE(window->isVisible()) << how;
        EXPECT_FALSE(window->isModal()) << how;
        // A null parent makes it a window of its own rather than a child of the main window.
        EXPECT_EQ(window->parentWidget(), nullptr) << how << ": shown without owner";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << how;
        if (first) {
            EXPECT_EQ(window, first) << how;
        }
        first = window;
        // Closing keeps the object: the next opener must find the same pointer and show it again.
        window->close();
    }

    // The fields of an open window stay while it is shown again; Exit closes it.
    app->sideWindows().showSearch();
    first->excludedWordsBox()->setText(QStringLiteral("broken"));
    app->sideWindows().showSearch();
    EXPECT_EQ(first->excludedWordsBox()->text(), QStringLiteral("broken"));
    // The main menu's Exit action must also close the search window.
    main.findChild<QAction*>(QStringLiteral("Exit"))->trigger();
    EXPECT_FALSE(first->isVisible());
    app.reset();
    Lifecycle::resetForTests();
}
