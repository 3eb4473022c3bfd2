// Downloads over the session's own kept connections, against real loopback servers.
#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/LoopbackHttpServer.h"
#include "support/TransferWait.h"

#include <QNetworkCookie>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::fetchAndWait;
using quillet::test::HttpRequest;
using quillet::test::HttpResponse;
using quillet::test::LoopbackHttpServer;

namespace {

class KeptConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        ASSERT_TRUE(server.isListening());
        QObject::connect(&transfer, &HttpTransfer::stateChanged, [this](int state) { states.append(state); });
    }
    void TearDown() override { Lifecycle::resetForTests(); }

    QList<int> connectionsOf(const QByteArray& target) const
    {
        QList<int> seen;
        for (const HttpRequest& request : server.requests()) {
            if (request.target == target)
                seen.append(request.connection);
        }
        return seen;
    }

    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer transfer { session };
    QList<int> states;
};

} // namespace

TEST_F(KeptConnectionsTest, OneConnectionServesEveryGetToTheSamePlace)
{
    for (int i = 0; i < 5; ++i)
        server.route("/item" + QByteArray::number(i), HttpResponse::page("page " + QByteArray::number(i)));
    HttpTransfer other(session);
    for (int i = 0; i < 5; ++i) {
        // Two instances in turn share the session's connection.
        HttpTransfer& by = i % 2 == 0 ? transfer : other;
        const HttpTransfer::Result result = fetchAndWait(by, server.url(QStringLiteral("/item%1").arg(i)));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.body, "page " + QByteArray::number(i));
    }
    EXPECT_EQ(server.connections(), 1);
    ASSERT_EQ(server.requests().size(), 5);
    const HttpRequest sent = server.requests().last();
    EXPECT_EQ(sent.header("accept-encoding"), "identity");
    EXPECT_EQ(sent.header("user-agent"), "Mozilla/5.0");
    EXPECT_TRUE(sent.header("host").startsWith("127.0.0.1:"));
}

TEST_F(KeptConnectionsTest, AKeptConnectionTheServerDroppedIsTriedOnceMoreOnAFreshOne)
{
    server.route("/first", HttpResponse::page("first"));
    // The first connection is dropped as the next request arrives on it, as an
    // idle server closing it at that moment would.
    server.route("/second", [](const HttpRequest& request) {
        if (request.connection == 1) {
            HttpResponse dropped;
            dropped.mode = HttpResponse::Mode::CloseWithoutAnswer;
            return dropped;
        }
        return HttpResponse::page("second");
    });
    ASSERT_TRUE(fetchAndWait(transfer, server.url(QStringLiteral("/first"))).ok);
    states.clear();

    const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/second")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.body, "second");
    EXPECT_EQ(connectionsOf("/second"), (QList<int> { 1, 2 }));
    for (qsizetype i = 1; i < states.size(); ++i)
        EXPECT_LT(states[i - 1], states[i]) << "step " << i;
    EXPECT_EQ(states.last(), HttpTransfer::ResponseCompleted);
}

TEST_F(KeptConnectionsTest, OnlyAKeptConnectionIsTriedAgainAndOnlyOnce)
{
    HttpResponse dropped;
    dropped.mode = HttpResponse::Mode::CloseWithoutAnswer;
    server.route("/dropped", dropped);
    server.route("/page", HttpResponse::page("page"));

    // A fresh connection that closes without an answer is the transfer's failure.
    HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/dropped")));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(server.hits("/dropped"), 1);

    // On a kept one it goes once more, and fails when that one closes too.
    ASSERT_TRUE(fetchAndWait(transfer, server.url(QStringLiteral("/page"))).ok);
    result = fetchAndWait(transfer, server.url(QStringLiteral("/dropped")));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(server.hits("/dropped"), 3);
    EXPECT_EQ(states.last(), HttpTransfer::Error);
}

TEST_F(KeptConnectionsTest, AResetMidBodyIsAFailureAndNotTriedAgain)
{
    server.route("/page", HttpResponse::page("page"));
    server.route("/reset", HttpResponse::resetMidBody(QByteArray(256 * 1024, 'r')));
    ASSERT_TRUE(fetchAndWait(transfer, server.url(QStringLiteral("/page"))).ok);

    const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/reset")));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_EQ(server.hits("/reset"), 1);
    EXPECT_EQ(connectionsOf("/reset"), (QList<int> { 1 }));

    // The next GET goes on a fresh connection and reads its page.
    const HttpTransfer::Result after = fetchAndWait(transfer, server.url(QStringLiteral("/page")));
    EXPECT_TRUE(after.ok) << after.error.toStdString();
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(KeptConnectionsTest, AChunkedPageIsReadWholeAndTheConnectionServesTheNext)
{
    QByteArray body;
    for (int i = 0; i < 5000; ++i)
        body += static_cast<char>(i * 7);
    HttpResponse chunked = HttpResponse::page(body);
    chunked.mode = HttpResponse::Mode::Chunked;
    chunked.chunkSize = 777;
    server.route("/chunked", chunked);
    server.route("/page", HttpResponse::page("next"));

    const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/chunked")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.body, body);
    EXPECT_EQ(fetchAndWait(transfer, server.url(QStringLiteral("/page"))).body, "next");
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(KeptConnectionsTest, AnAnswerThatClosesLeavesNoConnectionToReuse)
{
    HttpResponse closing = HttpResponse::page("closing");
    closing.headers.append({ QByteArray("Connection"), QByteArray("close") });
    server.route("/closing", closing);
    server.route("/page", HttpResponse::page("page"));
    HttpResponse unframed = HttpResponse::page("unframed");
    unframed.mode = HttpResponse::Mode::NoLength;
    server.route("/unframed", unframed);

    for (const char* target : { "/closing", "/page", "/unframed", "/page" }) {
        const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QString::fromLatin1(target)));
        ASSERT_TRUE(result.ok) << target << ": " << result.error.toStdString();
    }
    // A fresh connection after each answer that ended its connection, never a failed try.
    EXPECT_EQ(server.connections(), 3);
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(KeptConnectionsTest, RedirectsAcrossHostsKeepOneConnectionEachAndTheirCookies)
{
    LoopbackHttpServer other;
    ASSERT_TRUE(other.isListening());
    HttpResponse away = HttpResponse::redirect(other.url(QStringLiteral("/landing")).toLatin1(), 302);
    away.headers.append({ QByteArray("Set-Cookie"), QByteArray("hop=1; Path=/") });
    server.route("/away", away);
    other.route("/landing", HttpResponse::page("landed"));

    for (int round = 0; round < 2; ++round) {
        const HttpTransfer::Result result = fetchAndWait(transfer, server.url(QStringLiteral("/away")));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.body, "landed");
        EXPECT_EQ(result.httpStatus, 200);
    }
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(other.connections(), 1);
    // The cookie set by the redirect hop is in the jar and went to the next host (same name, other port).
    EXPECT_TRUE(other.requests().first().header("cookie").contains("hop=1"));
    EXPECT_EQ(server.requests().first().header("cookie"), QByteArray());
    EXPECT_TRUE(server.requests().last().header("cookie").contains("hop=1"));
}

TEST_F(KeptConnectionsTest, WithAProxySetTheManagerFetchesThroughIt)
{
    LoopbackHttpServer proxy;
    ASSERT_TRUE(proxy.isListening());
    const QString page = server.url(QStringLiteral("/page"));
    proxy.route(page.toLatin1(), HttpResponse::page("through the proxy"));
    server.route("/page", HttpResponse::page("direct"));

    session.manager().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
    const HttpTransfer::Result result = fetchAndWait(transfer, page);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.body, "through the proxy");
    EXPECT_EQ(server.hits("/page"), 0);
}

TEST_F(KeptConnectionsTest, OwnConnectionsServeOnlyAddressesWithoutProxyOrUserName)
{
    const QUrl site(QStringLiteral("http://example.com/page"));
    EXPECT_TRUE(session.ownConnectionsApply(site));
    EXPECT_EQ(session.ownConnectionsApply(QUrl(QStringLiteral("https://example.com/"))), QSslSocket::supportsSsl());
    EXPECT_FALSE(session.ownConnectionsApply(QUrl(QStringLiteral("http://user:secret@example.com/"))));
    EXPECT_FALSE(session.ownConnectionsApply(QUrl(QStringLiteral("ftp://example.com/"))));

    // The program's proxy (loopback addresses never go through one, as with the manager).
    const QNetworkProxy saved = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.invalid"), 3128));
    const bool withProxy = session.ownConnectionsApply(site);
    QNetworkProxy::setApplicationProxy(saved);
    EXPECT_FALSE(withProxy);
    EXPECT_TRUE(session.ownConnectionsApply(site));
}

TEST_F(KeptConnectionsTest, CancelAndTimeOutCloseTheConnection)
{
    server.route("/page", HttpResponse::page("page"));
    server.route("/hang", HttpResponse::hang());
    ASSERT_TRUE(fetchAndWait(transfer, server.url(QStringLiteral("/page"))).ok);

    transfer.setTimeoutMs(300);
    const HttpTransfer::Result timedOut = fetchAndWait(transfer, server.url(QStringLiteral("/hang")));
    EXPECT_TRUE(timedOut.timedOut);
    // A late answer on that connection can never be taken for the next page.
    EXPECT_EQ(fetchAndWait(transfer, server.url(QStringLiteral("/page"))).body, "page");
    EXPECT_EQ(connectionsOf("/hang"), (QList<int> { 1 }));
    EXPECT_EQ(connectionsOf("/page"), (QList<int> { 1, 2 }));
}
