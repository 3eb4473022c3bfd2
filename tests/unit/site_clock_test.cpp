#include "clock/SiteClock.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/LoopbackHttpServer.h"

#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::HttpRequest;
using quillet::test::HttpResponse;
using quillet::test::LoopbackHttpServer;

namespace {

class FixedClock final : public Clock {
public:
    QDateTime localNow() const override { return now; }
    qint64 monotonicMs() const override { return 0; }
    QDateTime now;
};

QByteArray timePage(const QByteArray& bold)
{
    return "<html><body><p>The official eBay Time is now:</p>\r\n<P><b>" + bold
        + "</b></P><p>Good luck!</p></body></html>";
}

const QString kStarted = QString::fromLatin1(SiteClock::kSyncStarted);
const QString kInSync = QString::fromLatin1(SiteClock::kInSync);
const QString kError = QString::fromLatin1(SiteClock::kSyncError);

class SiteClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        ASSERT_TRUE(server.isListening());
        clock.setTimeBase(server.url(QString()));
        local.now = QDateTime(QDate(2007, 1, 15), QTime(13, 30, 0));
        QObject::connect(&clock, &SiteClock::statusChanged, [this](const QString& text) { statuses.append(text); });
        QObject::connect(&clock, &SiteClock::clockLabelError, [this](const QString& text) { labels.append(text); });
    }

    void serve(const QByteArray& bold) { server.route(kPath, HttpResponse::page(timePage(bold))); }
    int downloads() const { return server.hits(kPath); }

    static constexpr const char* kPath = "/ws/eBayISAPI.dll?EbayTime";
    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer timePageTransfer { session };
    FixedClock local;
    SiteClock clock { timePageTransfer, local };
    QStringList statuses;
    QStringList labels;
};

} // namespace

TEST_F(SiteClockTest, MeasuresTheOffsetFromTheOfficialTimePage)
{
    serve("Monday, January 15, 2007 10:30:05 PST");
    clock.synchronise();

    EXPECT_EQ(clock.offsetSeconds(), -10795);
    // 0 -> -10795, then a second measurement agrees.
    EXPECT_EQ(downloads(), 2);
    EXPECT_EQ(statuses, QStringList({ kStarted, kInSync, kInSync }));
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_EQ(static_cast<int>(clock.timePageState()), HttpTransfer::ResponseCompleted);
    EXPECT_EQ(clock.timeAddress(), server.url(QString::fromLatin1(kPath)));
}

TEST_F(SiteClockTest, SiteAheadOfTheLocalClockAndTheClockLine)
{
    serve("Monday, January 15, 2007 13:00:05 PST");
    local.now = QDateTime(QDate(2007, 1, 15), QTime(10, 0, 0, 700)); // a part second does not count
    clock.synchronise();
    EXPECT_EQ(clock.offsetSeconds(), 10805);

    const QDateTime later(QDate(2007, 1, 15), QTime(10, 0, 10));
    EXPECT_EQ(clock.siteNow(later), QDateTime(QDate(2007, 1, 15), QTime(13, 0, 15)));
    EXPECT_EQ(clock.clockText(later),
        QStringLiteral("Ebay Time: ") + DateText::toCellText(QDateTime(QDate(2007, 1, 15), QTime(13, 0, 15))));

    // Across midnight the date moves with the time.
    EXPECT_EQ(
        clock.siteNow(QDateTime(QDate(2007, 1, 15), QTime(22, 0, 0))), QDateTime(QDate(2007, 1, 16), QTime(1, 0, 5)));
}

TEST_F(SiteClockTest, RepeatsOnlyUntilAMeasurementAgrees)
{
    serve("Monday, January 15, 2007 10:30:05 PST");
    clock.synchronise();
    ASSERT_EQ(downloads(), 2);

    // The offset already agrees: one download.
    statuses.clear();
    clock.synchronise();
    EXPECT_EQ(downloads(), 3);
    EXPECT_EQ(statuses, QStringList({ kStarted, kInSync }));

    // The site's clock moves between the first and second reading, then holds.
    int served = 0;
    server.route(kPath, [&served](const HttpRequest&) {
        ++served;
        return HttpResponse::page(
            timePage(served == 1 ? "Monday, January 15, 2007 10:30:07 PST" : "Monday, January 15, 2007 10:30:09 PST"));
    });
    clock.synchronise();
    EXPECT_EQ(served, 3);
    EXPECT_EQ(clock.offsetSeconds(), -10791);
}

TEST_F(SiteClockTest, ADriftingSiteClockEndsAfterTheMeasurementLimit)
{
    int served = 0;
    server.route(kPath, [&served](const HttpRequest&) {
        ++served;
        const QByteArray seconds = QByteArray::number(10 + served);
        return HttpResponse::page(timePage("Monday, January 15, 2007 10:30:" + seconds + " PST"));
    });
    clock.synchronise();
    EXPECT_EQ(served, SiteClock::kMaxMeasurements);
    EXPECT_EQ(clock.offsetSeconds(), -(3 * 3600) + 10 + SiteClock::kMaxMeasurements);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(SiteClockTest, ZoneWordsAndLetterCaseDoNotMatter)
{
    const QByteArray pages[] = {
        "Monday, January 15, 2007 10:30:05 PDT", "Monday, January 15, 2007 10:30:05 PST",
        "Monday,   January 15,  2007\r\n10:30:05 PST", // blanks and a line break fold
    };
    for (const QByteArray& bold : pages) {
        serve(bold);
        clock.synchronise();
        EXPECT_EQ(clock.offsetSeconds(), -10795) << bold.constData();
    }
    server.route(kPath,
        HttpResponse::page("<HTML>THE OFFICIAL EBAY TIME IS NOW: <B>Monday, January 15, 2007 10:30:06 PDT</B></HTML>"));
    clock.synchronise();
    EXPECT_EQ(clock.offsetSeconds(), -10794);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(SiteClockTest, PagesWithoutTheMarkerChangeNothingQuietly)
{
    const QByteArray pages[] = {
        "<html>Sorry, the time service is down</html>",
        "<html>The official eBay Time is now: Monday, January 15, 2007 10:30:05 PST</html>", // no <b> after it
    };
    for (const QByteArray& page : pages) {
        server.route(kPath, HttpResponse::page(page));
        statuses.clear();
        const int before = downloads();
        clock.synchronise();
        EXPECT_EQ(downloads(), before + 1) << page.constData();
        EXPECT_EQ(statuses, QStringList({ kStarted })) << page.constData();
        EXPECT_EQ(clock.offsetSeconds(), 0) << page.constData();
    }
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(SiteClockTest, FailuresKeepTheOldOffsetAndShowTheErrorTexts)
{
    serve("Monday, January 15, 2007 10:30:05 PST");
    clock.synchronise();
    ASSERT_EQ(clock.offsetSeconds(), -10795);

    const QByteArray pages[] = {
        "Monday, January 15, 2007 10:30:05", // no zone word ending in t
        "Monday, garbage PST", // not a date
        "PST", // nothing before the zone
        "Monday, January 15, 1930 10:30:05 PST", // further away than the offset can hold
    };
    for (const QByteArray& bold : pages) {
        serve(bold);
        statuses.clear();
        labels.clear();
        clock.synchronise();
        EXPECT_EQ(clock.offsetSeconds(), -10795) << bold.constData();
        EXPECT_EQ(statuses, QStringList({ kStarted, kError })) << bold.constData();
        EXPECT_EQ(labels, QStringList({ QString::fromLatin1(SiteClock::kErrorConnecting) })) << bold.constData();
    }

    // A refused connection.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closed = probe.serverPort();
    probe.close();
    clock.setTimeBase(QStringLiteral("http://127.0.0.1:%1").arg(closed));
    statuses.clear();
    clock.synchronise();
    EXPECT_EQ(clock.offsetSeconds(), -10795);
    EXPECT_EQ(statuses, QStringList({ kStarted, kError }));
    EXPECT_EQ(static_cast<int>(clock.timePageState()), HttpTransfer::Error);
}

TEST_F(SiteClockTest, ASecondCallDuringTheDownloadOnlyWritesTheStartStatus)
{
    server.route(kPath, HttpResponse::hang());
    timePageTransfer.setTimeoutMs(300);
    float stateSeen = 0;
    QTimer::singleShot(100, &clock, [&] {
        stateSeen = clock.timePageState();
        clock.synchronise();
    });
    clock.synchronise();

    EXPECT_GE(stateSeen, 1.0f);
    EXPECT_LE(stateSeen, 7.0f);
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(statuses, QStringList({ kStarted, kStarted, kError }));
    EXPECT_EQ(clock.offsetSeconds(), 0);
}
