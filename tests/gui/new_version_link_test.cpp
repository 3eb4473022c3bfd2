// The new version link of the main window: shown by the check that follows
// start-up, opening the download page, and checked again by the minute timer.
#include "common/DeferredWork.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/BackgroundTransfers.h"
#include "shell/MainWindow.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "support/UrlRecorder.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

TEST(NewVersionLink, ShownForANewerReleaseAndOpensTheDownloadPage)
{
    for (const char* published : { "170", "171" }) {
        Lifecycle::resetForTests();
        TempEnvironment env;
        LoopbackHttpServer vendor;
        ASSERT_TRUE(vendor.isListening());
        vendor.route("/download/version.txt", HttpResponse::page(published, "text/plain"));
        {
            SettingsStore store(env.storePath());
            pointSitesAt(store, closedSite());
            store.writeText(Keys::kSites, QStringLiteral("Vendor"), vendor.url(QString()));
            ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
        }
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        Application app;
        ASSERT_TRUE(app.start(QStringLiteral("/show")));
        QLabel* link = named<QLabel>(app.mainWindow(), "Label4");
        // Checked once after start-up, from the event loop.
        ASSERT_TRUE(waitUntil(
            [&] {
                return vendor.hits("/download/version.txt") == 1 && !app.deferredWork().running()
                    && app.deferredWork().waitingCount() == 0 && !app.transfers().versionTransfer().busy();
            },
            20));
        const bool newer = QByteArray(published) == "171";
        EXPECT_EQ(link->isVisible(), newer) << published;
        if (newer) {
            QTest::mouseClick(link, Qt::LeftButton);
            EXPECT_EQ(recorder.urls, QStringList { vendor.url(QStringLiteral("/download.htm")) });
        }

        // The minute timer, sped up: a check every 30 ticks; the link, once
        // shown, stays even when the site later publishes an older number.
        vendor.route("/download/version.txt", HttpResponse::page("100", "text/plain"));
        app.transfers().versionCheckTimer().setInterval(1);
        QDeadlineTimer deadline(10000);
        while (vendor.hits("/download/version.txt") < 2 && !deadline.hasExpired())
            QTest::qWait(5);
        EXPECT_GE(vendor.hits("/download/version.txt"), 2);
        EXPECT_EQ(link->isVisible(), newer);
        app.transfers().versionCheckTimer().stop();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    Lifecycle::resetForTests();
}
