// The new version link against the simulated vendor site: only a published
// number above this release shows it.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

TEST(VersionCheck, OnlyANewerPublishedReleaseShowsTheLink)
{
    TempEnvironment env;
    SimRun sim;
    ASSERT_TRUE(sim.started());
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        store.writeText(Keys::kSites, QStringLiteral("Vendor"), sim.base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
    }
    const struct {
        const char* published;
        bool shown;
    } cases[] = {
        { "171", true },
        { "1.7.1", false },
        { "170", false },
        { "", false },
    };
    for (const auto& c : cases) {
        sim.post(QStringLiteral("version"),
            QJsonDocument(QJsonObject { { QStringLiteral("text"), QString::fromLatin1(c.published) } }));
        ASSERT_EQ(
            sim.get(QStringLiteral("state"))[QStringLiteral("version")].toString(), QString::fromLatin1(c.published));
        const int before = static_cast<int>(sim.get(QStringLiteral("requests")).array().size());
        ProgramRun program({ QStringLiteral("/show") });
        ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
        // The check runs from the event loop once start-up has returned, just
        // before the first reading of the list: that reading's end says it is done.
        QJsonObject report;
        ASSERT_TRUE(waitUntil(
            [&] {
                report = program.report();
                return report[QStringLiteral("status1")].toString() == QLatin1String(" Ready ");
            },
            20));
        EXPECT_EQ(report[QStringLiteral("newVersion")].toBool(), c.shown) << '"' << c.published << '"';
        if (c.shown)
            screenshot(QStringLiteral("new-version-link"));
        // The check asked the vendor site once after start-up.
        int asked = 0;
        const QJsonArray requests = sim.get(QStringLiteral("requests")).array();
        for (qsizetype i = before; i < requests.size(); ++i)
            asked += requests[i][QStringLiteral("target")].toString() == QLatin1String("/download/version.txt");
        EXPECT_EQ(asked, 1) << '"' << c.published << '"';
        ASSERT_TRUE(program.terminate());
    }
}
