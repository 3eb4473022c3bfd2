// The new version check: the leading-number rule, the half-hour count that
// waits for a bid run, and the download of the vendor's version file.
#include "upkeep/VersionCheck.h"

#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/EventWait.h"
#include "support/LoopbackHttpServer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::HttpResponse;
using quillet::test::LoopbackHttpServer;

TEST(VersionCheck, OnlyALeadingNumberAboveTheReleaseAnnouncesANewerOne)
{
    const struct {
        const char* text;
        bool newer;
    } cases[] = {
        { "171", true },
        { "170", false },
        { "169", false },
        { "", false },
        { "1.7.1", false },
        { "171\r\nFixes and more", true },
        { "   171", true },
        { "170.5", true },
        { "v171", false },
        { "abc", false },
        { "2e3", true },
        { "-171", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(announcesNewerRelease(QString::fromUtf8(c.text)), c.newer) << c.text;
}

TEST(VersionCheck, AddressesComeFromTheVendorSite)
{
    EXPECT_EQ(versionFileUrl(QStringLiteral("http://127.0.0.1:8080")),
        QStringLiteral("http://127.0.0.1:8080/download/version.txt"));
    EXPECT_EQ(
        downloadPageUrl(QStringLiteral("http://127.0.0.1:8080")), QStringLiteral("http://127.0.0.1:8080/download.htm"));
    EXPECT_TRUE(versionFileUrl(QString()).isEmpty());
    EXPECT_TRUE(downloadPageUrl(QString()).isEmpty());
}

TEST(VersionCheck, DueEveryHalfHourAndRightAfterABidRun)
{
    VersionCheck check(
        [](const QString&, const VersionCheck::TextDone& done) { done(QString()); }, [] { return QString(); });
    // Minute by minute: whether a bid run is in progress, and whether a check is due.
    std::vector<std::pair<bool, bool>> minutes;
    for (int i = 1; i <= 29; ++i)
        minutes.emplace_back(false, false);
    minutes.emplace_back(false, true); // 30 minutes after the start
    for (int i = 1; i <= 29; ++i)
        minutes.emplace_back(false, false);
    for (int i = 1; i <= 45; ++i) // a bid run holds the check back
        minutes.emplace_back(true, false);
    minutes.emplace_back(false, true); // the first minute after it
    for (int i = 1; i <= 29; ++i)
        minutes.emplace_back(false, false);
    minutes.emplace_back(false, true);
    int minute = 0;
    for (const auto& [bidRunning, due] : minutes) {
        ++minute;
        EXPECT_EQ(check.minutePassed(bidRunning), due) << "minute " << minute;
    }
    EXPECT_EQ(check.minutesSinceCheck(), 0);
}

class VersionFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        ASSERT_TRUE(server.isListening());
    }

    // One check against the loopback vendor site; true when it found a newer release.
    bool checkWith(const QString& vendor)
    {
        VersionCheck check(fetchThrough(transfer), [vendor] { return vendor; });
        QSignalSpy found(&check, &VersionCheck::newerReleaseFound);
        QSignalSpy ended(&check, &VersionCheck::checkEnded);
        check.check();
        EXPECT_TRUE(test::waitUntil([&] { return ended.count() == 1; }, 10));
        return found.count() == 1;
    }

    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer transfer { session };
};

TEST_F(VersionFile, PublishedTextDecides)
{
    const struct {
        QByteArray body;
        int status;
        bool newer;
    } cases[] = {
        { "171", 200, true }, { "171\r\n", 200, true }, { "1.7.1", 200, false }, { "170", 200, false },
        { "", 200, false }, { "171", 404, false }, // an error page is no version file
    };
    for (const auto& c : cases) {
        HttpResponse response = HttpResponse::page(c.body, "text/plain");
        response.status = c.status;
        server.route("/download/version.txt", response);
        EXPECT_EQ(checkWith(server.url(QString())), c.newer) << c.body.constData() << " " << c.status;
    }
    EXPECT_EQ(server.hits("/download/version.txt"), int(std::size(cases)));
}

TEST_F(VersionFile, NoVendorSiteNoRequestAndAMissingSiteIsNoNews)
{
    server.route("/download/version.txt", HttpResponse::page("999", "text/plain"));
    EXPECT_FALSE(checkWith(QString()));
    EXPECT_EQ(server.hits("/download/version.txt"), 0);
    EXPECT_FALSE(checkWith(QStringLiteral("http://127.0.0.1:9")));
}

TEST_F(VersionFile, TheCheckReturnsWhileTheFileIsOnItsWay)
{
    server.route("/download/version.txt", HttpResponse::hang());
    const QString vendor = server.url(QString());
    VersionCheck check(fetchThrough(transfer), [vendor] { return vendor; });
    QSignalSpy ended(&check, &VersionCheck::checkEnded);
    check.check();
    EXPECT_TRUE(check.checking());
    EXPECT_TRUE(transfer.busy());
    EXPECT_EQ(ended.count(), 0);
    check.check(); // a second one while the first waits sends nothing
    ASSERT_TRUE(test::waitUntil([&] { return server.hits("/download/version.txt") >= 1; }, 10));
    transfer.cancel();
    ASSERT_TRUE(test::waitUntil([&] { return ended.count() == 1; }, 10));
    EXPECT_FALSE(check.checking());
    EXPECT_EQ(server.hits("/download/version.txt"), 1);
}
