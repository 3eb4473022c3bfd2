#include "clock/SiteClock.h"
#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/EventWait.h"
#include "support/FakeClock.h"
#include "support/LoopbackHttpServer.h"

#include <QLocale>
#include <QTcpServer>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::FakeClock;
using quillet::test::HttpRequest;
using quillet::test::HttpResponse;
using quillet::test::LoopbackHttpServer;
using quillet::test::waitUntil;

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

// The official time page for a site reading, to the second as the site shows it.
QByteArray timePageAt(const QDateTime& site)
{
    return timePage(QLocale::c().toString(site, QStringLiteral("dddd, MMMM d, yyyy HH:mm:ss")).toLatin1() + " PST");
}

qint64 wallMs(const QDateTime& when)
{
    return QDateTime(when.date(), when.time(), Qt::UTC).toMSecsSinceEpoch();
}

const QString kStarted = QString::fromLatin1(SiteClock::kSyncStarted);
const QString kInSync = QString::fromLatin1(SiteClock::kInSync);
const QString kError = QString::fromLatin1(SiteClock::kSyncError);
constexpr const char* kPath = "/ws/eBayISAPI.dll?EbayTime";

// A site clock on a loopback time server, with what it reports.
class SiteClockFixture : public ::testing::Test {
protected:
    explicit SiteClockFixture(const Clock& localClock)
        : clock(timePageTransfer, localClock)
    {
    }

    void SetUp() override
    {
        Lifecycle::resetForTests();
        ASSERT_TRUE(server.isListening());
        clock.setTimeBase(server.url(QString()));
        QObject::connect(&clock, &SiteClock::statusChanged, [this](const QString& text) { statuses.append(text); });
        QObject::connect(&clock, &SiteClock::clockLabelError, [this](const QString& text) { labels.append(text); });
        QObject::connect(&clock, &SiteClock::synchronised, [this](bool ok) { ends.append(ok); });
    }

    // Starts a measurement and waits for its end; false when it did not end in time.
    bool synchronise()
    {
        const qsizetype before = ends.size();
        clock.synchronise();
        return waitUntil([&] { return ends.size() > before; }, 20);
    }

    int downloads() const { return server.hits(kPath); }

    void pointAtAPortThatRefuses()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 closed = probe.serverPort();
        probe.close();
        clock.setTimeBase(QStringLiteral("http://127.0.0.1:%1").arg(closed));
    }

    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer timePageTransfer { session };
    SiteClock clock;
    QStringList statuses;
    QStringList labels;
    QList<bool> ends;
};

// The whole-second rules, on a local clock that stands still.
class SiteClockTest : public SiteClockFixture {
protected:
    SiteClockTest()
        : SiteClockFixture(local)
    {
    }

    void SetUp() override
    {
        SiteClockFixture::SetUp();
        clock.setRefinementReads(0);
        local.now = QDateTime(QDate(2007, 1, 15), QTime(13, 30, 0));
    }

    void serve(const QByteArray& bold) { server.route(kPath, HttpResponse::page(timePage(bold))); }

    FixedClock local;
};

} // namespace

TEST_F(SiteClockTest, MeasuresTheOffsetFromTheOfficialTimePage)
{
    serve("Monday, January 15, 2007 10:30:05 PST");
    // The call only starts the measurement.
    clock.synchronise();
    EXPECT_TRUE(clock.measuring());
    EXPECT_EQ(clock.offsetMs(), 0);
    EXPECT_EQ(statuses, QStringList({ kStarted }));
    ASSERT_TRUE(waitUntil([this] { return !ends.isEmpty(); }, 20));

    EXPECT_FALSE(clock.measuring());
    EXPECT_EQ(ends, QList<bool>({ true }));
    EXPECT_EQ(clock.offsetSeconds(), -10795);
    EXPECT_EQ(clock.offsetMs(), -10'795'000);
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
    ASSERT_TRUE(synchronise());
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
    ASSERT_TRUE(synchronise());
    ASSERT_EQ(downloads(), 2);

    // The offset already agrees: one download.
    statuses.clear();
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(downloads(), 3);
    EXPECT_EQ(statuses, QStringList({ kStarted, kInSync }));

    // The site's clock moves between the first and second reading, then holds.
    int served = 0;
    server.route(kPath, [&served](const HttpRequest&) {
        ++served;
        return HttpResponse::page(
            timePage(served == 1 ? "Monday, January 15, 2007 10:30:07 PST" : "Monday, January 15, 2007 10:30:09 PST"));
    });
    ASSERT_TRUE(synchronise());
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
    ASSERT_TRUE(synchronise());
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
        ASSERT_TRUE(synchronise());
        EXPECT_EQ(clock.offsetSeconds(), -10795) << bold.constData();
    }
    server.route(kPath,
        HttpResponse::page("<HTML>THE OFFICIAL EBAY TIME IS NOW: <B>Monday, January 15, 2007 10:30:06 PDT</B></HTML>"));
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(clock.offsetSeconds(), -10794);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(SiteClockTest, PagesWithoutTheTimeOrWithAnErrorStatusSayTheSyncFailed)
{
    serve("Monday, January 15, 2007 10:30:05 PST");
    ASSERT_TRUE(synchronise());
    ASSERT_EQ(clock.offsetSeconds(), -10795);

    const struct {
        int status;
        QByteArray page;
    } cases[] = {
        { 200, "<html>Sorry, the time service is down</html>" },
        { 200, "<html>The official eBay Time is now: Monday, January 15, 2007 10:30:05 PST</html>" }, // no <b>
        { 404, "<html>Not Found</html>" },
        // An error page that looks like the time page is still an error.
        { 404, timePage("Monday, January 15, 2007 11:30:05 PST") },
    };
    for (const auto& c : cases) {
        HttpResponse response = HttpResponse::page(c.page);
        response.status = c.status;
        server.route(kPath, response);
        statuses.clear();
        labels.clear();
        ends.clear();
        const int before = downloads();
        ASSERT_TRUE(synchronise());
        EXPECT_EQ(downloads(), before + 1) << c.page.constData();
        EXPECT_EQ(statuses, QStringList({ kStarted, kError })) << c.page.constData();
        EXPECT_EQ(labels, QStringList({ QStringLiteral("Error Connecting") })) << c.page.constData();
        EXPECT_EQ(ends, QList<bool>({ false })) << c.page.constData();
        EXPECT_EQ(clock.offsetSeconds(), -10795) << c.page.constData();
    }
}

TEST_F(SiteClockTest, FailuresKeepTheOldOffsetAndShowTheErrorTexts)
{
    serve("Monday, January 15, 2007 10:30:05 PST");
    ASSERT_TRUE(synchronise());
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
        ASSERT_TRUE(synchronise());
        EXPECT_EQ(clock.offsetSeconds(), -10795) << bold.constData();
        EXPECT_EQ(statuses, QStringList({ kStarted, kError })) << bold.constData();
        EXPECT_EQ(labels, QStringList({ QString::fromLatin1(SiteClock::kErrorConnecting) })) << bold.constData();
    }

    // A refused connection.
    pointAtAPortThatRefuses();
    statuses.clear();
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(clock.offsetSeconds(), -10795);
    EXPECT_EQ(statuses, QStringList({ kStarted, kError }));
    EXPECT_EQ(static_cast<int>(clock.timePageState()), HttpTransfer::Error);
}

TEST_F(SiteClockTest, ASecondCallDuringTheDownloadOnlyWritesTheStartStatus)
{
    server.route(kPath, HttpResponse::hang());
    timePageTransfer.setTimeoutMs(300);
    clock.synchronise();
    ASSERT_TRUE(waitUntil([this] { return downloads() == 1; }, 10));
    const float stateSeen = clock.timePageState();
    clock.synchronise();
    ASSERT_TRUE(waitUntil([this] { return !ends.isEmpty(); }, 20));

    EXPECT_GE(stateSeen, 1.0f);
    EXPECT_LE(stateSeen, 7.0f);
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(statuses, QStringList({ kStarted, kStarted, kError }));
    EXPECT_EQ(ends, QList<bool>({ false }));
    EXPECT_EQ(clock.offsetSeconds(), 0);
}

TEST_F(SiteClockTest, OffsetsRoundToTheNearestSecondAndTheClockLineCutsToIt)
{
    serve("Monday, January 15, 2007 10:30:05 PST"); // -10795 s
    ASSERT_TRUE(synchronise());
    const QDateTime noon(QDate(2007, 1, 15), QTime(12, 0, 0));
    EXPECT_EQ(clock.siteNow(noon.addMSecs(999)), QDateTime(QDate(2007, 1, 15), QTime(9, 0, 5, 999)));
    // The clock line shows the second the site's clock is in, never the next one.
    EXPECT_EQ(clock.clockText(noon.addMSecs(999)),
        QStringLiteral("Ebay Time: ") + DateText::toCellText(QDateTime(QDate(2007, 1, 15), QTime(9, 0, 5))));
}

namespace {

// A site on the fake clock: every read takes kRoundTripMs of fake time and
// its page shows the fake local time at the middle of it plus offsetMs; so
// reads are stamped exactly and the outcome is the same on every run.
class SiteClockRefinementTest : public SiteClockFixture {
protected:
    static constexpr int kRoundTripMs = OffsetRefinement::kReadSpacingMs;

    SiteClockRefinementTest()
        : SiteClockFixture(local)
    {
    }

    void SetUp() override
    {
        SiteClockFixture::SetUp();
        serveOffset(0);
    }

    // failFrom: the first download (counted from 1) that gets a page without the time.
    void serveOffset(qint64 offsetMs, int failFrom = 0)
    {
        server.route(kPath, [this, offsetMs, failFrom](const HttpRequest&) {
            ++served;
            local.advanceMs(kRoundTripMs / 2);
            const qint64 siteMs = wallMs(local.localNow()) + offsetMs;
            local.advanceMs(kRoundTripMs / 2);
            if (failFrom > 0 && served >= failFrom)
                return HttpResponse::page("<html>Sorry, the time service is down</html>");
            return HttpResponse::page(timePageAt(QDateTime::fromMSecsSinceEpoch(siteMs, Qt::UTC)));
        });
    }

    FakeClock local;
    int served = 0;
};

} // namespace

TEST_F(SiteClockRefinementTest, RefinesTheOffsetFromTheSecondChange)
{
    const struct {
        qint64 offsetMs;
        qint64 startPhaseMs; // where in its second the local clock stands at the first read
    } cases[] = {
        { 10'805'437, 0 }, // three hours and 5.437 seconds ahead
        { 10'805'437, 600 },
        { -10'794'563, 250 },
        { 2'000, 990 },
        { 999, 10 },
        { -1, 500 },
    };
    for (const auto& c : cases) {
        local.advanceMs(1000 - wallMs(local.localNow()) % 1000 + c.startPhaseMs);
        serveOffset(c.offsetMs);
        statuses.clear();
        ASSERT_TRUE(synchronise()) << c.offsetMs;
        EXPECT_EQ(ends.last(), true) << c.offsetMs;
        // Reads 120 ms apart pin a second change down to 120 ms.
        EXPECT_LE(std::abs(clock.offsetMs() - c.offsetMs), 60) << c.offsetMs << " measured " << clock.offsetMs();
        EXPECT_EQ(clock.offsetSeconds(), (c.offsetMs + (c.offsetMs < 0 ? -500 : 500)) / 1000) << c.offsetMs;
        EXPECT_TRUE(labels.isEmpty());
        ASSERT_GE(statuses.size(), 2);
        EXPECT_EQ(statuses.first(), kStarted);
        EXPECT_EQ(statuses.last(), kInSync);
    }
}

TEST_F(SiteClockRefinementTest, ARefinementReadWithoutTheTimeKeepsWhatTheReadsBeforeItTaught)
{
    serveOffset(5'437);
    ASSERT_TRUE(synchronise());
    ASSERT_NEAR(clock.offsetMs(), 5'437, 60);

    // Now whole seconds agree at once: one download, then the refinement's
    // first read, and its second finds no time.
    local.advanceMs(1000 - wallMs(local.localNow()) % 1000 + 100);
    served = 0;
    serveOffset(5'437, 3);
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(ends.last(), true);
    EXPECT_EQ(served, 3);
    // One read only bounds the offset to a second.
    EXPECT_NEAR(clock.offsetMs(), 5'437, 500);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(SiteClockRefinementTest, ACallDuringTheMeasurementOnlyWritesTheStartStatus)
{
    serveOffset(5'437);
    // Between two reads the time page's state says nothing is running: the
    // measurement under way still refuses a second one.
    int refusedAt = 0;
    QObject::connect(&timePageTransfer, &HttpTransfer::stateChanged, &clock, [&](int state) {
        if (state == HttpTransfer::ResponseCompleted && refusedAt == 0 && served >= 3) {
            refusedAt = served;
            clock.synchronise();
        }
    });
    ASSERT_TRUE(synchronise());
    ASSERT_GE(refusedAt, 3);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(statuses.count(kStarted), 2);
    EXPECT_FALSE(clock.measuring());
    EXPECT_NEAR(clock.offsetMs(), 5'437, 60);
}

TEST_F(SiteClockRefinementTest, AFailedMeasurementShowsTheErrorTexts)
{
    serveOffset(5'437);
    ASSERT_TRUE(synchronise());
    const qint64 measured = clock.offsetMs();

    pointAtAPortThatRefuses();
    statuses.clear();
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(ends.last(), false);
    EXPECT_EQ(clock.offsetMs(), measured);
    EXPECT_EQ(statuses, QStringList({ kStarted, kError }));
    EXPECT_EQ(labels, QStringList({ QString::fromLatin1(SiteClock::kErrorConnecting) }));
}

namespace {

// The real clocks, as the program runs: a loopback site whose clock runs a
// known number of milliseconds ahead of the local one.
class SiteClockOnLoopbackTest : public SiteClockFixture {
protected:
    SiteClockOnLoopbackTest()
        : SiteClockFixture(Clock::system())
    {
    }
};

} // namespace

TEST_F(SiteClockOnLoopbackTest, MeasuresTheOffsetToATenthOfASecond)
{
    for (const qint64 offsetMs : { qint64 { 10'805'437 }, qint64 { -10'794'563 }, qint64 { 250 } }) {
        server.route(kPath, [offsetMs](const HttpRequest&) {
            const qint64 siteMs = wallMs(QDateTime::currentDateTime()) + offsetMs;
            return HttpResponse::page(timePageAt(QDateTime::fromMSecsSinceEpoch(siteMs, Qt::UTC)));
        });
        ASSERT_TRUE(synchronise()) << offsetMs;
        EXPECT_EQ(ends.last(), true);
        EXPECT_LE(std::abs(clock.offsetMs() - offsetMs), 150) << offsetMs << " measured " << clock.offsetMs();
        const QDateTime local = QDateTime::currentDateTime();
        EXPECT_LE(std::abs(wallMs(clock.siteNow(local)) - (wallMs(local) + offsetMs)), 150) << offsetMs;
    }
    EXPECT_TRUE(labels.isEmpty());
}
