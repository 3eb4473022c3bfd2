// The tray icon's menu and what its mouse actions do, and "Update Items"
// switched off while a refresh reads rows.
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/ItemUpdater.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

// Each action is listed as objectName=text, with separators shown as "---". The comparison is
// ordered, so moving an entry also fails the test.
TEST(TrayIcon, MenuHoldsExactlyItsEntries)
{
    TrayIcon tray;
    QMenu* menu = tray.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnuOptions"));
    EXPECT_TRUE(menu->title().isEmpty());
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->objectName() + QLatin1Char('=')
                + (action->isSeparator() ? QStringLiteral("---") : action->text());
    EXPECT_EQ(entries,
        (QStringList { QStringLiteral("mnuShow=Watch Auction"), QStringLiteral("mnuGetItemInfo=Update Items"),
            QStringLiteral("mnuSep0=---"), QStringLiteral("mnuSearch=Ebay Search"),
            QStringLiteral("mnuBidHistory=Bid History"), QStringLiteral("mnuSep1=---"),
            QStringLiteral("mnuExit=Exit") }));
    // The menu is attached as the icon's context menu, so it opens without any request signal
    // being sent; that is why the Context reason below leaves every count at zero.
    EXPECT_EQ(tray.icon()->contextMenu(), menu);
    EXPECT_EQ(tray.icon()->toolTip(), QStringLiteral("Quillet Sniper"));
    EXPECT_FALSE(tray.icon()->icon().isNull());
}

TEST(TrayIcon, EntriesAndMouseActionsRaiseTheirRequests)
{
    TrayIcon tray;
    QSignalSpy show(&tray, &TrayIcon::showMainWindowRequested);
    QSignalSpy update(&tray, &TrayIcon::updateItemsRequested);
    QSignalSpy search(&tray, &TrayIcon::searchRequested);
    QSignalSpy history(&tray, &TrayIcon::bidHistoryRequested);
    QSignalSpy exit(&tray, &TrayIcon::exitRequested);
    // The counts come back in a fixed order (show, update, search, history, exit), and each
    // "after" list in the tables below uses that order. The rows are cumulative.
    const auto counts = [&] {
        return QList<int> { static_cast<int>(show.count()), static_cast<int>(update.count()),
            static_cast<int>(search.count()), static_cast<int>(history.count()), static_cast<int>(exit.count()) };
    };

    // Only the double click shows the window; the menu comes up by itself.
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        QList<int> after;
    } mouse[] = {
        { QSystemTrayIcon::Trigger, { 0, 0, 0, 0, 0 } },
        { QSystemTrayIcon::Context, { 0, 0, 0, 0, 0 } },
        { QSystemTrayIcon::MiddleClick, { 0, 0, 0, 0, 0 } },
        { QSystemTrayIcon::Unknown, { 0, 0, 0, 0, 0 } },
        { QSystemTrayIcon::DoubleClick, { 1, 0, 0, 0, 0 } },
    };
    for (const auto& m : mouse) {
        // The activation signal is emitted directly on the QSystemTrayIcon, so no real mouse is
        // needed. After the DoubleClick row the show count is 1.
        emit tray.icon()->activated(m.reason);
        EXPECT_EQ(counts(), m.after) << m.reason;
    }

    const struct {
        const char* entry;
        QList<int> after;
    } entries[] = {
        { "mnuShow", { 2, 0, 0, 0, 0 } },
        { "mnuGetItemInfo", { 2, 1, 0, 0, 0 } },
        { "mnuSearch", { 2, 1, 1, 0, 0 } },
        { "mnuBidHistory", { 2, 1, 1, 1, 0 } },
        { "mnuExit", { 2, 1, 1, 1, 1 } },
    };
    // This table carries on from the mouse table's counts, so mnuShow brings the show count to 2:
    // one from the double click and one from the entry.
    for (const auto& e : entries) {
        tray.menu()->findChild<QAction*>(QString::fromLatin1(e.entry))->trigger();
        EXPECT_EQ(counts(), e.after) << e.entry;
    }
}

// While the item pages are being read, the tray's "Update Items" is off; it
// comes back once the refresh is over.
TEST(TrayIcon, UpdateItemsIsOffWhileARefreshReadsRows)
{
    Lifecycle::resetForTests();
    TempEnvironment env;
    LoopbackHttpServer site;
    ASSERT_TRUE(site.isListening());
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, site.url(QString()));
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        // Two items, each with a Mybid value, give every refresh two rows to read. So each refresh
        // serves two pages and adds two values to enabledDuringRead.
        for (const char* item : { "501", "502" })
            store.writeText(Keys::item(QString::fromLatin1(item)), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
    }
    Application app;
    ASSERT_TRUE(app.start(QString()));
    QAction* updateItems = app.tray().updateItemsAction();
    // Each page request notes whether the entry was on while it was served.
    QFile page(QStringLiteral(QUILLET_SOURCE_DIR "/tests/fixtures/pages/plain.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray pageBytes = page.readAll();
    QList<bool> enabledDuringRead;
    for (const char* item : { "501", "502" }) {
        // The handler runs while the page request is being served, so it records the action's
        // state during the read itself, not after it.
        site.route(QByteArray("/aw-cgi/eBayISAPI.dll?ViewItem&item=") + item, [&](const HttpRequest&) {
            enabledDuringRead << updateItems->isEnabled();
            return HttpResponse::page(pageBytes);
        });
    }
    // The first reading at start comes first (with the entry off too): a
    // refresh asked for before it may end before it begins.
    ASSERT_TRUE(waitUntil([&] { return enabledDuringRead.size() == 2 && !app.updater()->running(); }, 20));
    EXPECT_EQ(enabledDuringRead, (QList<bool> { false, false }));
    // Clearing here means the next check sees only the reads of the refresh triggered below. The
    // routes stay in place, so that refresh hits them again.
    enabledDuringRead.clear();
    ASSERT_TRUE(updateItems->isEnabled());
    updateItems->trigger();
    ASSERT_TRUE(waitUntil([&] { return !app.updater()->running(); }, 20));
    EXPECT_EQ(enabledDuringRead, (QList<bool> { false, false }));
    EXPECT_TRUE(updateItems->isEnabled());
    Lifecycle::resetForTests();
}
