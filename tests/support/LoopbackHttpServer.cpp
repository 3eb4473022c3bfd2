/*
 * Serves HTTP/1.1 on a loopback port for tests and answers from a table of routes keyed by exact
 * target. accept() takes each new connection and buffers its bytes. takeRequest cuts complete
 * requests out of that buffer, and each one is recorded in m_requests, announced through
 * requestReceived and passed to answer(). answer() looks up the route, falls back to a 404 page,
 * and writes the status line, headers and body according to the response's mode; some modes
 * deliberately misbehave by hanging, closing early or aborting. makeLoopbackTlsConfiguration
 * builds the self-signed certificate that the TLS constructor expects.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace quillet::test {

namespace {

// Gives the status line its text; a code not listed here, such as 418, still gets a well-formed
// line with the word Status.
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Parses one request (head and body) from the start of buffer; removes it
// once it is all there.
std::optional<HttpRequest> takeRequest(QByteArray& buffer)
{
    // Nothing is parsed until the blank line that ends the head has arrived; a partial head stays
    // in the buffer for the next read.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    // Lines are split on LF alone, and the trailing CR of each is dropped by trimmed() below.
    const QList<QByteArray> lines = buffer.left(end).split('\n');

    HttpRequest request;
    // The request line is method, target and version separated by spaces; value() yields empty
    // arrays for missing parts, so a malformed line gives an empty method or target instead of
    // failing.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    // Header names are stored lower-cased so header() finds them whatever case the client used; a
    // line without a colon, or one that starts with it, is dropped, and a repeated name keeps its
    // last value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing or unparseable Content-Length reads as 0, and a negative one is clamped to 0, so
    // such requests have no body.
    const qsizetype length = std::max<qsizetype>(0, request.header("content-length").toLongLong());
    // Example: a head ending at offset 40 with Content-Length 10 needs 40 + 4 + 10 = 54 bytes;
    // with fewer, the request stays buffered until more arrive.
    if (buffer.size() < end + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(end + 4, length);
    // Only this request's bytes are removed, so a pipelined request behind it is parsed on the
    // caller's next loop pass.
    buffer.remove(0, end + 4 + length);
    return request;
}

} // namespace

// Status stays 200 and mode stays Normal from the defaults; Content-Length is added later by
// answer().
HttpResponse HttpResponse::page(const QByteArray& body, const QByteArray& contentType)
{
    HttpResponse response;
    response.body = body;
    response.headers.append({ "Content-Type", contentType });
    return response;
}

HttpResponse HttpResponse::redirect(const QByteArray& location, int status)
{
    HttpResponse response;
    response.status = status;
    // The short body gives the redirect a Content-Length, so its connection can be kept alive like
    // a normal page.
    response.body = "moved";
    response.headers.append({ "Location", location });
    return response;
}

HttpResponse HttpResponse::hang()
{
    HttpResponse response;
    response.mode = Mode::Hang;
    return response;
}

HttpResponse HttpResponse::resetMidBody(const QByteArray& body)
{
    // Built on page() so the whole body's size is announced, while answer() sends only half of it.
    HttpResponse response = page(body);
    response.mode = Mode::ResetMidBody;
    return response;
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    // A failed listen shows only through isListening().
    start();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent)
    , m_tls(true)
{
    // QSslServer derives from QTcpServer, so it fills the same m_server and accept() reads
    // decrypted sockets the same way.
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    start();
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::start()
{
    // Connected before listening so no connection can arrive without a handler; port 0 lets the
    // system pick a free port, which port() reads back.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::accept);
    m_server->listen(QHostAddress::LocalHost, 0);
}

bool LoopbackHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QString LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(pathAndQuery);
}

void LoopbackHttpServer::route(const QByteArray& target, const HttpResponse& response)
{
    // The response is captured by value and returned unchanged for every request to this target.
    route(target, [response](const HttpRequest&) { return response; });
}

void LoopbackHttpServer::route(const QByteArray& target, Handler handler)
{
    // insert replaces any earlier handler for the same target, so the last route wins.
    m_routes.insert(target, std::move(handler));
}

int LoopbackHttpServer::hits(const QByteArray& target) const
{
    int count = 0;
    // Counts across all connections and compares the target exactly as sent, query included.
    for (const HttpRequest& request : m_requests)
        count += request.target == target ? 1 : 0;
    return count;
}

void LoopbackHttpServer::accept()
{
    // Drains every pending connection, since one signal may stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // The buffer is shared by copies of the lambda so bytes that end mid-request survive
        // between readyRead calls.
        auto buffer = std::make_shared<QByteArray>();
        // Serials start at 1, so a request showing connection 0 did not come through this path.
        const int connection = ++m_connections;
        const auto onReadable = [this, socket, buffer, connection] {
            *buffer += socket->readAll();
            // Loops so that several requests arriving in one read are each answered, in order.
            while (auto request = takeRequest(*buffer)) {
                request->connection = connection;
                m_requests.append(*request);
                emit requestReceived(*request);
                answer(socket, *request);
                // Stops once answer() has closed or aborted the socket; requests still buffered go
                // unanswered.
                if (socket->state() != QAbstractSocket::ConnectedState)
                    return;
            }
        };
        // The socket is the context object, so the slot goes away with it when deleteLater runs.
        connect(socket, &QTcpSocket::readyRead, socket, onReadable);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before the connect raise no new readyRead, so they are handled here
        // at once.
        if (socket->bytesAvailable() > 0)
            onReadable();
    }
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const HttpRequest& request)
{
    const auto handler = m_routes.constFind(request.target);
    const HttpResponse response
        = handler != m_routes.constEnd() ? (*handler)(request) : HttpResponse::page("not found", "text/plain");
    // An unrouted target answers 404 whatever status the fallback page carries.
    const int status = handler != m_routes.constEnd() ? response.status : 404;
    // Hang leaves the socket open and silent; the request has already been recorded.
    if (response.mode == HttpResponse::Mode::Hang)
        return;
    if (response.mode == HttpResponse::Mode::CloseWithoutAnswer) {
        socket->disconnectFromHost();
        return;
    }

    // Example: status 302 gives "HTTP/1.1 302 Found".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Bodies with a length keep the connection open for the next request, as
    // real servers do; the client would otherwise sometimes resend on a closed one.
    const bool keepAlive = response.mode == HttpResponse::Mode::Normal && response.declaredLength < 0
        && request.header("connection").toLower() != "close";
    if (response.mode == HttpResponse::Mode::Chunked) {
        head += "Transfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n";
        // Example: a 2500-byte body with chunkSize 1000 gives chunks sized 3e8, 3e8 and 1f4 in
        // hex, each with a chunk extension, then the zero chunk and a trailer.
        for (qsizetype at = 0; at < response.body.size(); at += response.chunkSize) {
            const QByteArray chunk = response.body.mid(at, response.chunkSize);
            head += QByteArray::number(chunk.size(), 16) + ";piece\r\n" + chunk + "\r\n";
        }
        socket->write(head + "0\r\nX-Trailer: end\r\n\r\n");
        return;
    }
    // A declaredLength of 0 or more is announced instead of the real size, so a test can promise
    // more or fewer bytes than it sends; keepAlive is false for such responses, so they close.
    if (response.mode != HttpResponse::Mode::NoLength) {
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket->write(head);

    if (response.mode == HttpResponse::Mode::ResetMidBody) {
        // Example: a 10-byte body is announced as 10 bytes, but only its first 5 are written.
        socket->write(response.body.left(response.body.size() / 2));
        // Abort once the half is on its way, so the client sees a short body.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            // abort() drops the connection without a graceful close, so the client sees an error
            // instead of a clean end.
            if (socket->bytesToWrite() == 0)
                socket->abort();
        });
        return;
    }
    socket->write(response.body);
    if (!keepAlive)
        socket->disconnectFromHost(); // after the pending bytes are written
}

// Every failure returns a default-constructed configuration.
QSslConfiguration makeLoopbackTlsConfiguration()
{
    if (!QSslSocket::supportsSsl())
        return {};
    // The key and certificate files last only until this function returns; both are read into
    // memory before then.
    QTemporaryDir dir;
    const QString keyFile = dir.filePath(QStringLiteral("key.pem"));
    const QString certFile = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile, QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=IP:127.0.0.1") });
    // A timeout after twenty seconds, a crash or a non-zero exit all give the empty configuration.
    if (!openssl.waitForFinished(20'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return {};

    QFile key(keyFile);
    QFile cert(certFile);
    if (!key.open(QIODevice::ReadOnly) || !cert.open(QIODevice::ReadOnly))
        return {};
    // Read as an elliptic-curve key, matching the ec key requested from openssl above.
    const QSslKey privateKey(&key, QSsl::Ec);
    const QList<QSslCertificate> certificates = QSslCertificate::fromDevice(&cert);
    if (privateKey.isNull() || certificates.isEmpty())
        return {};

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(privateKey);
    configuration.setLocalCertificate(certificates.first());
    // The server asks no certificate of its clients.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

} // namespace quillet::test
