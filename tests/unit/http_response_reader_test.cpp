/*
 * Tests the incremental HTTP/1.x response reader and the helpers that build a GET request head and
 * a connection key. The reader takes bytes through feed() and the end of the connection through
 * closed(), and each call returns NeedMore, Complete or Failed. status(), body(), the header
 * lookups, reusable(), tooLarge() and error() then describe the outcome. Most cases are fed whole
 * and again in small pieces, so the outcome must not depend on where reads split the stream. The
 * request tests check what an address and a cookie list turn into on the wire.
 */
#include "retrieval/HttpGetRequest.h"
#include "retrieval/HttpResponseReader.h"

#include <QNetworkCookie>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quillet;
using Progress = HttpResponseReader::Progress;

namespace {

// The largest body, in bytes, that these readers accept: 1000 passes and 1001 fails in the tests
// below.
constexpr qint64 kLimit = 1000;

// Holds the reader with the result of its last call. read() returns it on the heap, so the caller
// gets the reader itself without a copy or move.
struct Reading {
    Progress progress = Progress::NeedMore;
    HttpResponseReader reader { kLimit };
};

// Feeds the bytes in pieces of the given size (0: all at once), then the close if asked.
std::unique_ptr<Reading> read(const QByteArray& bytes, qsizetype piece, bool close)
{
    auto reading = std::make_unique<Reading>();
    // Piece 0 means one slice of the whole input, and std::max keeps the step at least 1. For 15
    // bytes in pieces of 7 the slices are 7, 7 and 1. With no bytes the loop never runs, so only
    // closed() can decide.
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(1, bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += step)
        reading->progress = reading->reader.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    if (close)
        reading->progress = reading->reader.closed();
    return reading;
}

} // namespace

TEST(HttpResponseReaderTest, ReadsEveryFramingTheSameInAnyPieces)
{
    // closeAtEnd marks bodies that end only when the connection does. reusable says whether the
    // connection may carry another request. The table expects false when the body ran to the
    // close, the server sent close, an HTTP/1.0 answer lacks keep-alive, or bytes follow the
    // answer.
    const struct {
        const char* name;
        QByteArray bytes;
        bool closeAtEnd; // the server closes after sending
        int status;
        QByteArray body;
        bool reusable;
    } cases[] = {
        { "length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, 200, "hello", true },
        { "length, bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi", false, 200, "hi", true },
        { "length zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, 200, "", true },
        { "same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\ncontent-length: 3, 3\r\n\r\nabc", false, 200,
            "abc", true },
        { "chunked with extension and trailers",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5;name=v\r\nhello\r\n"
            "6\r\n world\r\n0\r\nExpires: never\r\nX-Sum: 1\r\n\r\n",
            false, 200, "hello world", true },
        { "chunked, upper-case size",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n", false, 200,
            "0123456789", true },
        { "until close", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nthe rest", true, 200, "the rest", false },
        { "interim answers skipped",
            "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
            "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
            false, 404, "gone", true },
        { "no body for 204", "HTTP/1.1 204 No Content\r\n\r\n", false, 204, "", true },
        { "no body for 304 despite a length", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", false, 304, "",
            true },
        { "asked to close", "HTTP/1.1 200 OK\r\nConnection: Keep-Alive, close\r\nContent-Length: 1\r\n\r\nx", false,
            200, "x", false },
        { "1.0 without keep-alive", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx", false, 200, "x", false },
        { "1.0 with keep-alive", "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 1\r\n\r\nx", false, 200,
            "x", true },
        { "no reason phrase", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", false, 200, "x", true },
        { "bytes after the answer", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nxHTTP/1.1", false, 200, "x", false },
    };
    // Equal lengths count as one, even written as 3, 3. A 304 ignores its Content-Length. Interim
    // 1xx heads are skipped, and the status of the final head is kept.
    for (const auto& c : cases) {
        // Whole, byte by byte and in pieces of 7, so chunk sizes, line ends and header boundaries
        // fall across feed calls.
        for (const qsizetype piece : { qsizetype(0), qsizetype(1), qsizetype(7) }) {
            const auto reading = read(c.bytes, piece, c.closeAtEnd);
            ASSERT_EQ(reading->progress, Progress::Complete)
                << c.name << " in pieces of " << piece << ": " << reading->reader.error().toStdString();
            EXPECT_EQ(reading->reader.status(), c.status) << c.name;
            EXPECT_EQ(reading->reader.body(), c.body) << c.name << " in pieces of " << piece;
            EXPECT_EQ(reading->reader.reusable(), c.reusable) << c.name;
        }
    }
}

TEST(HttpResponseReaderTest, HeadersAreFoundInAnyCaseWithFoldedLinesJoined)
{
    // Header names match in any case. Lines starting with a space or tab continue the previous
    // value and are joined with single spaces. Repeated names keep every value in order. Blanks
    // around a value are trimmed, so '  /next ' reads back as /next.
    const auto reading = read("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX-Long: one\r\n  two\r\n\tthree\r\n"
                              "set-cookie: b=2\r\nLocation:  /next \r\nContent-Length: 0\r\n\r\n",
        0, false);
    ASSERT_EQ(reading->progress, Progress::Complete) << reading->reader.error().toStdString();
    EXPECT_EQ(reading->reader.header("x-LONG"), "one two three");
    EXPECT_EQ(reading->reader.headerValues("SET-COOKIE"), (QList<QByteArray> { "a=1", "b=2" }));
    EXPECT_EQ(reading->reader.header("location"), "/next");
    EXPECT_TRUE(reading->reader.header("missing").isEmpty());
}

TEST(HttpResponseReaderTest, BrokenOrContradictoryFramingFailsWithAReason)
{
    // Counting from 0 through kMaxHeaderCount writes one header more than the maximum; the trailer
    // block below is built the same way after the last chunk.
    const QByteArray manyHeaders = [] {
        QByteArray head = "HTTP/1.1 200 OK\r\n";
        for (int i = 0; i <= HttpResponseReader::kMaxHeaderCount; ++i)
            head += "X-" + QByteArray::number(i) + ": v\r\n";
        return head + "\r\n";
    }();
    const QByteArray manyTrailers = [] {
        QByteArray bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n";
        for (int i = 0; i <= HttpResponseReader::kMaxHeaderCount; ++i)
            bytes += "T: v\r\n";
        return bytes + "\r\n";
    }();
    // close is set only for streams cut short, so those rows fail at closed() rather than on a
    // byte. 101 fails instead of being skipped like other 1xx heads. Different lengths fail, even
    // in one list, and the head-too-long row never sends its blank line.
    const struct {
        const char* name;
        QByteArray bytes;
        bool close;
        bool tooLarge;
    } cases[] = {
        { "not http", "SSH-2.0-OpenSSH\r\n\r\n", false, false },
        { "http 2", "HTTP/2 200\r\n\r\n", false, false },
        { "status not a number", "HTTP/1.1 2x0 OK\r\n\r\n", false, false },
        { "status glued to reason", "HTTP/1.1 200OK\r\n\r\n", false, false },
        { "switching protocols", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n", false, false },
        { "two different lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", false,
            false },
        { "a list of lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3, 4\r\n\r\nabcd", false, false },
        { "negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, false },
        { "signed length", "HTTP/1.1 200 OK\r\nContent-Length: +1\r\n\r\nx", false, false },
        { "empty length", "HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n", false, false },
        { "length overflow", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", false, false },
        { "chunked and length", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n",
            false, false },
        { "other transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", false,
            false },
        { "bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, false },
        { "hex prefix chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x5\r\nhello\r\n", false,
            false },
        { "chunk size overflow", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFF\r\n", false,
            false },
        { "chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
            false, false },
        { "chunked cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", true, false },
        { "length cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", true, false },
        { "head cut short", "HTTP/1.1 200 OK\r\nContent-Le", true, false },
        { "closed before anything", "", true, false },
        { "header without colon", "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", false, false },
        { "blank before colon", "HTTP/1.1 200 OK\r\nContent-Length : 1\r\n\r\nx", false, false },
        { "continuation first", "HTTP/1.1 200 OK\r\n folded\r\n\r\n", false, false },
        { "stray carriage return", "HTTP/1.1 200 OK\r\nX-A: 1\rX-B: 2\r\n\r\n", false, false },
        { "nul in a value", QByteArray("HTTP/1.1 200 OK\r\nX-A: a\0b\r\n\r\n", 27), false, false },
        { "too many headers", manyHeaders, false, false },
        { "too many trailers", manyTrailers, false, false },
        { "head too long", "HTTP/1.1 200 OK\r\nX-A: " + QByteArray(HttpResponseReader::kMaxHeadBytes, 'a'), false,
            false },
        { "announced too large", "HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n", false, true },
        { "chunk too large", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3E9\r\n", false, true },
        { "chunks grow too large",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1F4\r\n" + QByteArray(500, 'a') + "\r\n1F5\r\n",
            false, true },
        { "stream grows too large", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1001, 'a'), false, true },
    };
    // In the limit rows, hex 3E9 is 1001, one over kLimit. 1F4 and 1F5 are 500 and 501, so the
    // second chunk size would bring the total to 1001 and fails before its bytes come. The
    // unframed stream fails once more than 1000 body bytes arrive, with no close sent.
    for (const auto& c : cases) {
        for (const qsizetype piece : { qsizetype(0), qsizetype(1), qsizetype(5) }) {
            const auto reading = read(c.bytes, piece, c.close);
            EXPECT_EQ(reading->progress, Progress::Failed) << c.name << " in pieces of " << piece;
            EXPECT_FALSE(reading->reader.error().isEmpty()) << c.name;
            // A failed reader gives no body even when some body bytes had arrived, as in the
            // cut-short rows.
            EXPECT_TRUE(reading->reader.body().isEmpty()) << c.name;
            EXPECT_EQ(reading->reader.tooLarge(), c.tooLarge) << c.name;
            EXPECT_FALSE(reading->reader.reusable()) << c.name;
            // More bytes change nothing once it failed.
            EXPECT_EQ(reading->reader.feed("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), Progress::Failed) << c.name;
        }
    }
}

TEST(HttpResponseReaderTest, TellsWhetherAnyByteCameBeforeTheClose)
{
    // A close with no bytes and a close after one byte both fail; only receivedAnything() tells
    // them apart.
    HttpResponseReader silent(kLimit);
    EXPECT_EQ(silent.closed(), Progress::Failed);
    EXPECT_FALSE(silent.receivedAnything());

    HttpResponseReader started(kLimit);
    EXPECT_EQ(started.feed("H"), Progress::NeedMore);
    EXPECT_EQ(started.closed(), Progress::Failed);
    EXPECT_TRUE(started.receivedAnything());
}

TEST(HttpResponseReaderTest, ABodyExactlyAtTheLimitIsRead)
{
    const QByteArray body(kLimit, 'b');
    // The limit is inclusive, so a declared length of exactly 1000 is read. The streamed copy is
    // 19 head bytes plus 1000 body bytes, fed as 333, 333, 333 and 20, and only the close ends its
    // body.
    const auto announced = read("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body, 0, false);
    EXPECT_EQ(announced->progress, Progress::Complete);
    EXPECT_EQ(announced->reader.body(), body);
    const auto streamed = read("HTTP/1.1 200 OK\r\n\r\n" + body, 333, true);
    EXPECT_EQ(streamed->progress, Progress::Complete);
    EXPECT_EQ(streamed->reader.body(), body);
}

TEST(HttpGetRequestTest, SendsTheEncodedAddressAndOnlyHeaderSafeCookies)
{
    QNetworkCookie session("session", "abc");
    QNetworkCookie injected("evil", "x\r\nHost: elsewhere");
    QNetworkCookie smuggled("more", "a; admin=1");
    QString why;
    // The host is lower-cased and the fragment left out. The path and query are percent-encoded:
    // spaces become %20 and é becomes its UTF-8 bytes %C3%A9. Only session=abc is sent, because
    // the cookie values holding a line break or a semicolon are dropped whole.
    const QByteArray head = getRequestHead(QUrl(QStringLiteral("http://Example.COM:8080/a b/\u00e9?q=x y&item=1#frag")),
        { session, injected, smuggled }, &why);
    ASSERT_FALSE(head.isEmpty()) << why.toStdString();
    EXPECT_TRUE(head.startsWith("GET /a%20b/%C3%A9?q=x%20y&item=1 HTTP/1.1\r\nHost: example.com:8080\r\n"))
        << head.constData();
    EXPECT_TRUE(head.contains("\r\nAccept-Encoding: identity\r\n"));
    EXPECT_TRUE(head.contains("\r\nConnection: keep-alive\r\n"));
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Mozilla/5.0\r\n"));
    EXPECT_TRUE(head.contains("\r\nCookie: session=abc\r\n")) << head.constData();
    EXPECT_FALSE(head.contains("evil"));
    EXPECT_FALSE(head.contains("admin"));
    EXPECT_TRUE(head.endsWith("\r\n\r\n"));
    // A single blank line, at the very end, means no value ended the head early.
    EXPECT_EQ(head.count("\r\n\r\n"), 1);

    const QByteArray bare = getRequestHead(QUrl(QStringLiteral("http://127.0.0.1")), {}, &why);
    // With no path the target is /, the default port is left out of Host, and an empty cookie list
    // leaves no Cookie header at all.
    EXPECT_TRUE(bare.startsWith("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")) << bare.constData();
    EXPECT_FALSE(bare.contains("Cookie"));
    const QByteArray v6 = getRequestHead(QUrl(QStringLiteral("http://[::1]:81/x")), {}, &why);
    // An IPv6 host keeps its brackets in Host, so the port after it stays apart from the address.
    EXPECT_TRUE(v6.contains("\r\nHost: [::1]:81\r\n")) << v6.constData();
}

TEST(HttpGetRequestTest, AnAddressThatWouldBreakTheRequestLineIsRefused)
{
    // Addresses parsed leniently keep raw bytes that the strict encoder would never make.
    for (const QByteArray& raw : { QByteArray("http://127.0.0.1/a\r\nX-Injected: 1"),
             QByteArray("http://127.0.0.1/a b"), QByteArray("http://127.0.0.1/\x01") }) {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPath(QString::fromLatin1(raw.mid(16)), QUrl::DecodedMode);
        QString why;
        const QByteArray head = getRequestHead(url, {}, &why);
        // Either encoded harmlessly or refused: never a raw line break, blank or control byte.
        const QByteArray line = head.left(head.indexOf("\r\n"));
        // A request line has exactly two blanks, around the target, so a third blank, a line feed
        // or a 0x01 byte would mean the raw path reached the line.
        EXPECT_FALSE(line.contains('\n') || line.count(' ') > 2 || line.contains('\x01')) << line.constData();
        EXPECT_FALSE(head.contains("\r\nX-Injected")) << head.constData();
    }
    QString why;
    // An empty address gives no head at all, with the reason in the out-parameter.
    EXPECT_TRUE(getRequestHead(QUrl(), {}, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

TEST(HttpGetRequestTest, ConnectionsAreKeptPerSchemeHostAndPort)
{
    // Scheme and host are lower-cased and the default port is filled in, 80 for http and 443 for
    // https. So http on port 443 and https on its default still get different keys.
    EXPECT_EQ(connectionKey(QUrl(QStringLiteral("http://Example.com/a"))), QStringLiteral("http://example.com:80"));
    EXPECT_EQ(connectionKey(QUrl(QStringLiteral("HTTPS://example.com/b"))), QStringLiteral("https://example.com:443"));
    EXPECT_EQ(
        connectionKey(QUrl(QStringLiteral("http://example.com:8080/"))), QStringLiteral("http://example.com:8080"));
    EXPECT_NE(connectionKey(QUrl(QStringLiteral("http://example.com:443/"))),
        connectionKey(QUrl(QStringLiteral("https://example.com/"))));
}
