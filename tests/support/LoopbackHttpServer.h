#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, with raw control over each
// answer: fixed pages, redirects, hanging, resetting mid-body, huge bodies.
// Every request is recorded with its headers. Optionally speaks TLS.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace quillet::test {

struct HttpRequest {
    QByteArray method;
    QByteArray target; // path and query, as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body; // as sent, by its Content-Length
    int connection = 0; // serial number of the connection it came on

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

struct HttpResponse {
    enum class Mode {
        Normal, // status line, headers with Content-Length, body, close
        Hang, // read the request, never answer
        ResetMidBody, // announce the whole body, send half of it, abort the connection
        NoLength, // no Content-Length: the body ends when the connection closes
        Chunked, // the body in chunks of chunkSize bytes, then a trailer; the connection stays open
        CloseWithoutAnswer, // read the request, close the connection without a byte
    };

    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers
    Mode mode = Mode::Normal;
    qint64 declaredLength = -1; // Content-Length to announce instead of the body's size
    qsizetype chunkSize = 1000; // for Mode::Chunked

    static HttpResponse page(const QByteArray& body, const QByteArray& contentType = "text/html");
    static HttpResponse redirect(const QByteArray& location, int status = 302);
    static HttpResponse hang();
    static HttpResponse resetMidBody(const QByteArray& body);
};

class LoopbackHttpServer final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Plain HTTP on 127.0.0.1 at a free port; check isListening().
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    // HTTPS with the given certificate and key.
    explicit LoopbackHttpServer(const QSslConfiguration& tls, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" + pathAndQuery (https for a TLS server).
    QString url(const QString& pathAndQuery) const;

    // Answers for an exact target (path and query). Unknown targets get 404.
    void route(const QByteArray& target, const HttpResponse& response);
    void route(const QByteArray& target, Handler handler);

    QList<HttpRequest> requests() const { return m_requests; }
    int hits(const QByteArray& target) const;
    // How many connections have been accepted so far.
    int connections() const { return m_connections; }

signals:
    void requestReceived(const quillet::test::HttpRequest& request);

private:
    void start();
    void accept();
    void answer(QTcpSocket* socket, const HttpRequest& request);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QMap<QByteArray, Handler> m_routes;
    QList<HttpRequest> m_requests;
    int m_connections = 0;
};

// A self-signed certificate for 127.0.0.1 made with the openssl command.
// Empty configuration when openssl or the TLS backend is missing.
QSslConfiguration makeLoopbackTlsConfiguration();

} // namespace quillet::test
