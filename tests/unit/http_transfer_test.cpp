#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/LoopbackHttpServer.h"
#include "support/TransferWait.h"

#include <QElapsedTimer>
#include <QNetworkCookie>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::fetchAndWait;
using quillet::test::HttpResponse;
using quillet::test::LoopbackHttpServer;

namespace {

class HttpTransferTest : public ::testing::Test {
protected:
    // Lifecycle is reset first, so a test that began ending cannot turn this test's fetches into
    // cancels. Every stateChanged value is appended, so tests can check the whole sequence.
    void SetUp() override
    {
        Lifecycle::resetForTests();
        ASSERT_TRUE(server.isListening());
        QObject::connect(&transfer, &HttpTransfer::stateChanged, [this](int state) { states.append(state); });
    }
    void TearDown() override { Lifecycle::resetForTests(); }

    // In this declaration order, session is built before the transfer that takes it and is
    // destroyed after it.
    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer transfer { session };
    QList<int> states;
};

// All 256 byte values, so NUL, carriage return and high bytes must pass through the body
// unchanged.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Fixed seed 42, so every run sends the same bytes and a failure can be repeated.
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. Once the probe closes nothing listens there, so
    // connecting is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

TEST_F(HttpTransferTest, DeliversBodiesByteForByte)
{
    // NoLength sends the page with no framing, so the client must read until the connection
    // closes.
    HttpResponse unframed = HttpResponse::page("ends when the connection closes");
    unframed.mode = HttpResponse::Mode::NoLength;
    const struct {
        QByteArray target;
        HttpResponse response;
    } cases[] = {
        { "/bytes", HttpResponse::page(everyByte(), "application/octet-stream") },
        { "/big", HttpResponse::page(randomBytes(5 * 1024 * 1024), "application/octet-stream") },
        { "/empty", HttpResponse::page({}) },
        { "/unframed", unframed },
    };
    for (const auto& c : cases) {
        server.route(c.target, c.response);
        const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QString::fromLatin1(c.target)));
        ASSERT_TRUE(result.ok) << c.target.constData() << ": " << result.error.toStdString();
        EXPECT_EQ(result.body, c.response.body) << c.target.constData();
        // text() has one character per byte, as a single-byte decoding gives.
        EXPECT_EQ(result.text().size(), result.body.size()) << c.target.constData();
        EXPECT_EQ(result.httpStatus, 200);
        EXPECT_FALSE(result.cancelled);
    }
}

TEST_F(HttpTransferTest, ReadsPageTextAsWindows1252)
{
    server.route("/page", HttpResponse::page("price\xC2\xA0US $5 \x80 \xE9"));
    const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/page")));
    ASSERT_TRUE(result.ok);
    // The body is read as Windows-1252: the UTF-8 pair C2 A0 comes out as two characters, Â and a
    // no-break space, and 0x80 becomes the euro sign.
    EXPECT_EQ(result.text(), QStringLiteral("price\u00C2\u00A0US $5 \u20AC \u00E9"));
}

TEST_F(HttpTransferTest, FollowsRedirectsToTheFinalBody)
{
    // The first redirect is absolute and the second relative with a query, so both forms must
    // resolve; each hop is requested once.
    server.route("/first", HttpResponse::redirect(server.url(QStringLiteral("/second")).toLatin1(), 301));
    server.route("/second", HttpResponse::redirect("/third?x=1", 302));
    server.route("/third?x=1", HttpResponse::page("final page"));

    const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/first")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.body, "final page");
    EXPECT_EQ(server.hits("/first"), 1);
    EXPECT_EQ(server.hits("/second"), 1);
    EXPECT_EQ(server.hits("/third?x=1"), 1);
}

TEST_F(HttpTransferTest, ServerErrorPagesAreReturnedWithTheirStatus)
{
    HttpResponse broken = HttpResponse::page("<html>we are sorry</html>");
    broken.status = 500;
    server.route("/broken", broken);

    HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/broken")));
    // ok means the exchange finished, not that the status was a success. A 500 page and the 404
    // for an unrouted path both come back with their status.
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.httpStatus, 500);
    EXPECT_EQ(result.body, "<html>we are sorry</html>");

    result = fetchAndWait(transfer, server.url(QStringLiteral("/nowhere")));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.httpStatus, 404);
}

TEST_F(HttpTransferTest, TransferFailuresAreErrors)
{
    server.route("/loop", HttpResponse::redirect("/loop"));
    server.route("/elsewhere", HttpResponse::redirect("ftp://127.0.0.1/file"));
    server.route("/reset", HttpResponse::resetMidBody(randomBytes(256 * 1024)));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());

    // /loop redirects to itself, /reset drops the connection partway through a 256 KiB body, and
    // the third address has no listener. Each must end in Error with an empty body and an idle
    // instance, not a cancel.
    for (const QString& url : { server.url(QStringLiteral("/loop")), server.url(QStringLiteral("/reset")), refused }) {
        states.clear();
        const HttpTransfer::Result result = fetchAndWait(transfer, url);
        EXPECT_FALSE(result.ok) << url.toStdString();
        EXPECT_FALSE(result.cancelled) << url.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << url.toStdString();
        EXPECT_TRUE(result.body.isEmpty()) << url.toStdString();
        ASSERT_FALSE(states.isEmpty());
        EXPECT_EQ(states.last(), HttpTransfer::Error) << url.toStdString();
        EXPECT_FALSE(transfer.busy());
    }
    // The first request plus one per allowed redirect: with a limit of N the server sees N + 1
    // hits.
    EXPECT_EQ(server.hits("/loop"), HttpTransfer::kDefaultMaxRedirects + 1);
}

TEST_F(HttpTransferTest, RefusesAddressesThatAreNotAbsoluteWebAddresses)
{
    // Empty, relative, host without scheme, non-web schemes and addresses with no host are all
    // refused before any connection is made, so the server gets nothing and no state is emitted.
    const QString cases[] = {
        QString(),
        QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=1"),
        QStringLiteral("127.0.0.1/page"),
        QStringLiteral("ftp://127.0.0.1/page"),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("http://"),
        QStringLiteral("http:///page"),
        QStringLiteral("javascript:alert(1)"),
    };
    for (const QString& url : cases) {
        const HttpTransfer::Result result = fetchAndWait(transfer, url);
        EXPECT_FALSE(result.ok) << url.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << url.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(states.isEmpty());
}

TEST_F(HttpTransferTest, TimesOutOnAServerThatNeverAnswersWhileTimersKeepFiring)
{
    server.route("/hang", HttpResponse::hang());
    // With a 500 ms limit the result must take at least 450 ms, which allows for timer slack, and
    // well under 10 s.
    transfer.setTimeoutMs(500);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 20 ms ticker over about half a second fires many times; five ticks is a low bar that still
    // shows the wait did not block the event loop.
    ticker.start(20);

    QElapsedTimer elapsed;
    elapsed.start();
    const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/hang")));
    const qint64 ms = elapsed.elapsed();

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_GE(ms, 450);
    EXPECT_LT(ms, 10'000);
    EXPECT_GE(ticks, 5); // the event loop kept serving timers during the wait
    // One hit: the timeout does not send the request again.
    EXPECT_EQ(server.hits("/hang"), 1);
    EXPECT_EQ(states.last(), HttpTransfer::Error);
}

TEST_F(HttpTransferTest, StateNumbersRiseStepByStepAndEndInCompletedOrError)
{
    server.route("/page", HttpResponse::page("hello"));
    ASSERT_TRUE(fetchAndWait(transfer, server.url(QStringLiteral("/page"))).ok);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first(), HttpTransfer::ResolvingHost);
    // Each state must be greater than the one before, so no step repeats or goes back.
    for (qsizetype i = 1; i < states.size(); ++i)
        EXPECT_LT(states[i - 1], states[i]) << "step " << i;
    EXPECT_TRUE(states.contains(HttpTransfer::RequestSent));
    EXPECT_TRUE(states.contains(HttpTransfer::ResponseReceived));
    EXPECT_FALSE(states.contains(HttpTransfer::Error));
    EXPECT_EQ(states.last(), HttpTransfer::ResponseCompleted);

    states.clear();
    EXPECT_FALSE(fetchAndWait(transfer, QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())).ok);
    ASSERT_FALSE(states.isEmpty());
    // A refused connection may begin at any state from ResolvingHost up, but it ends in Error and
    // never reaches ResponseCompleted.
    EXPECT_GE(states.first(), HttpTransfer::ResolvingHost);
    EXPECT_EQ(states.last(), HttpTransfer::Error);
    EXPECT_FALSE(states.contains(HttpTransfer::ResponseCompleted));
}

TEST_F(HttpTransferTest, BusyInstanceFailsAtOnceWhileOthersWorkNestedInTheWait)
{
    server.route("/hang", HttpResponse::hang());
    server.route("/page", HttpResponse::page("other"));
    HttpTransfer other(session);
    HttpTransfer::Result nestedSame;
    HttpTransfer::Result nestedOther;
    bool busyDuringWait = false;

    // Fires 100 ms into the outer wait on /hang. The busy instance must fail at once without
    // sending, another instance on the same session must complete inside the wait, and cancel()
    // then ends the outer fetch.
    QTimer::singleShot(100, &transfer, [&] {
        busyDuringWait = transfer.busy();
        nestedSame = fetchAndWait(transfer, server.url(QStringLiteral("/page")));
        nestedOther = fetchAndWait(other, server.url(QStringLiteral("/page")));
        transfer.cancel();
    });
    const HttpTransfer::Result outer = fetchAndWait(transfer, server.url(QStringLiteral("/hang")));

    EXPECT_TRUE(busyDuringWait);
    EXPECT_FALSE(nestedSame.ok);
    EXPECT_FALSE(nestedSame.cancelled);
    EXPECT_TRUE(nestedOther.ok) << nestedOther.error.toStdString();
    EXPECT_EQ(nestedOther.body, "other");
    EXPECT_EQ(server.hits("/page"), 1); // the busy call sent nothing
    EXPECT_FALSE(outer.ok);
    EXPECT_TRUE(outer.cancelled);
    EXPECT_FALSE(transfer.busy());
}

TEST_F(HttpTransferTest, CancelStopsATransferAndIsHarmlessWhenIdle)
{
    // Cancelling an idle instance must emit no state.
    transfer.cancel();
    EXPECT_TRUE(states.isEmpty());

    server.route("/hang", HttpResponse::hang());
    server.route("/page", HttpResponse::page("after"));
    QTimer::singleShot(100, &transfer, [this] { transfer.cancel(); });
    QElapsedTimer elapsed;
    elapsed.start();
    const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/hang")));
    // Returning before the default timeout shows the cancel ended the wait, not the limit; the
    // same instance then fetches normally.
    EXPECT_LT(elapsed.elapsed(), HttpTransfer::kDefaultTimeoutMs);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(states.last(), HttpTransfer::Error);

    const HttpTransfer::Result again = fetchAndWait(transfer, server.url(QStringLiteral("/page")));
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.body, "after");
}

TEST_F(HttpTransferTest, DestroyingTheInstanceDuringItsWaitEndsTheWait)
{
    server.route("/hang", HttpResponse::hang());
    auto* doomed = new HttpTransfer(session);
    // The timer has no context object, so it deletes the instance while fetchAndWait still waits
    // on it; the wait must end and report a cancel.
    QTimer::singleShot(100, [doomed] { delete doomed; });
    const HttpTransfer::Result result = fetchAndWait(*doomed, server.url(QStringLiteral("/hang")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
}

TEST_F(HttpTransferTest, RefusesOversizedBodies)
{
    HttpResponse stream = HttpResponse::page(randomBytes(2 * 1024 * 1024));
    stream.mode = HttpResponse::Mode::NoLength;
    server.route("/stream", stream);
    HttpResponse announced = HttpResponse::page("tiny");
    // The body is four bytes but the header announces 100 MiB, so the default limit rejects it
    // from the header alone.
    announced.declaredLength = 100LL * 1024 * 1024;
    server.route("/announced", announced);

    HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/announced")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QLatin1String("larger"))) << result.error.toStdString();

    // With the limit at 1 MiB, the 2 MiB unframed stream fails and its partial body is not
    // returned.
    transfer.setMaxBodyBytes(1024 * 1024);
    result = fetchAndWait(transfer, server.url(QStringLiteral("/stream")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_TRUE(result.error.contains(QLatin1String("larger"))) << result.error.toStdString();
}

TEST_F(HttpTransferTest, SendsSharedCookiesButNeverSecureOnesOverPlainHttp)
{
    QNetworkCookie signIn("session", "abc123");
    signIn.setDomain(QStringLiteral("127.0.0.1"));
    signIn.setPath(QStringLiteral("/"));
    QNetworkCookie secure("securetoken", "s3cret");
    secure.setDomain(QStringLiteral("127.0.0.1"));
    secure.setPath(QStringLiteral("/"));
    secure.setSecure(true);
    // Cookies inserted in the session's jar reach any transfer on that session, but the secure one
    // must be held back over plain http.
    ASSERT_TRUE(session.cookieJar().insertCookie(signIn));
    ASSERT_TRUE(session.cookieJar().insertCookie(secure));
    EXPECT_EQ(session.cookieJar().allCookies().size(), 2);

    HttpResponse setter = HttpResponse::page("set");
    setter.headers.append({ QByteArray("Set-Cookie"), QByteArray("fromsite=42; Path=/") });
    server.route("/set", setter);
    server.route("/page", HttpResponse::page("ok"));

    ASSERT_TRUE(fetchAndWait(transfer, server.url(QStringLiteral("/set"))).ok);
    HttpTransfer other(session);
    ASSERT_TRUE(fetchAndWait(other, server.url(QStringLiteral("/page"))).ok);

    const QByteArray sent = server.requests().last().header("cookie");
    EXPECT_TRUE(sent.contains("session=abc123")) << sent.constData();
    EXPECT_TRUE(sent.contains("fromsite=42")) << sent.constData(); // stored by one instance, sent by another
    EXPECT_FALSE(sent.contains("securetoken")) << sent.constData();

    // After deletion, the next request must no longer carry the sign-in cookie.
    ASSERT_TRUE(session.cookieJar().deleteCookie(signIn));
    ASSERT_TRUE(fetchAndWait(transfer, server.url(QStringLiteral("/page"))).ok);
    EXPECT_FALSE(server.requests().last().header("cookie").contains("session=")) << "deleted cookie still sent";
}

TEST_F(HttpTransferTest, AnEndingProgramStartsNoTransfer)
{
    server.route("/page", HttpResponse::page("ok"));
    // Once ending has begun, a fetch returns cancelled without contacting the server or emitting a
    // state; the reset in TearDown undoes this for later tests.
    Lifecycle::beginEnding();
    const HttpTransfer::Result after = fetchAndWait(transfer, server.url(QStringLiteral("/page")));
    EXPECT_FALSE(after.ok);
    EXPECT_TRUE(after.cancelled);
    EXPECT_EQ(server.hits("/page"), 0);
    EXPECT_TRUE(states.isEmpty());
}

// Trusts a throw-away certificate for the life of the test only.
class HttpTransferTlsTest : public HttpTransferTest {
protected:
    // The base SetUp runs first. Without a TLS configuration the test is skipped before the
    // default changes, which is why TearDown restores it only when tls is set. Otherwise the saved
    // default gains the test certificate as a CA and becomes the process default, and an HTTPS
    // loopback server starts with that configuration.
    void SetUp() override
    {
        HttpTransferTest::SetUp();
        tls = quillet::test::makeLoopbackTlsConfiguration();
        if (tls.isNull())
            GTEST_SKIP() << "no TLS backend or openssl command";
        saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = saved;
        trusting.addCaCertificate(tls.localCertificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
        secureServer = std::make_unique<LoopbackHttpServer>(tls);
        ASSERT_TRUE(secureServer->isListening());
    }
    void TearDown() override
    {
        if (!tls.isNull())
            QSslConfiguration::setDefaultConfiguration(saved);
        HttpTransferTest::TearDown();
    }

    QSslConfiguration tls;
    QSslConfiguration saved;
    std::unique_ptr<LoopbackHttpServer> secureServer;
};

TEST_F(HttpTransferTlsTest, FollowsHttpsButRefusesADowngradeToHttp)
{
    QNetworkCookie secure("securetoken", "s3cret");
    secure.setDomain(QStringLiteral("127.0.0.1"));
    secure.setPath(QStringLiteral("/"));
    secure.setSecure(true);
    // Over HTTPS the secure cookie must be sent, the other side of the plain-http cookie test.
    session.cookieJar().insertCookie(secure);

    secureServer->route("/page", HttpResponse::page("secure page"));
    secureServer->route("/down", HttpResponse::redirect(server.url(QStringLiteral("/plain")).toLatin1()));
    server.route("/plain", HttpResponse::page("plain page"));

    const HttpTransfer::Result ok = fetchAndWait(transfer, secureServer->url(QStringLiteral("/page")));
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(ok.body, "secure page");
    EXPECT_TRUE(secureServer->requests().last().header("cookie").contains("securetoken=s3cret"));

    // The HTTPS page redirects to the plain server; the transfer refuses to go down to http, so
    // /plain is never requested.
    const HttpTransfer::Result down = fetchAndWait(transfer, secureServer->url(QStringLiteral("/down")));
    EXPECT_FALSE(down.ok);
    EXPECT_FALSE(down.error.isEmpty());
    EXPECT_EQ(server.hits("/plain"), 0);
}

TEST_F(HttpTransferTlsTest, KeepsOneVerifiedConnectionAndRefusesAServerItCannotVerify)
{
    secureServer->route("/a", HttpResponse::page("a"));
    secureServer->route("/b", HttpResponse::page("b"));
    EXPECT_EQ(fetchAndWait(transfer, secureServer->url(QStringLiteral("/a"))).body, "a");
    EXPECT_EQ(fetchAndWait(transfer, secureServer->url(QStringLiteral("/b"))).body, "b");
    // Two fetches over one server connection show that the verified connection is kept and reused.
    EXPECT_EQ(secureServer->connections(), 1);

    // Without the test's certificate among the trusted ones, nothing is sent.
    QSslConfiguration::setDefaultConfiguration(saved);
    // A new session and transfer start with nothing from the fetches above, so their request must
    // pass verification under the restored default, and it fails.
    NetworkSession fresh;
    HttpTransfer untrusting(fresh);
    const HttpTransfer::Result refused = fetchAndWait(untrusting, secureServer->url(QStringLiteral("/a")));
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    // Still one hit on /a, from the first fetch: the refused connection carried no request.
    EXPECT_EQ(secureServer->hits("/a"), 1);
}
