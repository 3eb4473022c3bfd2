#include "retrieval/HttpTransfer.h"

#include "common/Lifecycle.h"
#include "common/WebScheme.h"
#include "common/Windows1252.h"
#include "retrieval/HttpGetRequest.h"
#include "retrieval/HttpResponseReader.h"
#include "retrieval/NetworkSession.h"

#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace quillet {

// One transfer's state. Shared with the reply's handlers so that a handler
// running after the end (or after this HttpTransfer is gone) touches only it.
struct HttpTransfer::Transfer {
    QPointer<QNetworkReply> reply; // the current hop
    QUrl url; // its address
    QByteArray body;
    qint64 maxBodyBytes = 0;
    int redirectsLeft = 0;
    int lastState = HttpTransfer::None;
    End end = End::Running;
    QString failure; // why, for End::Failed
    bool completed = false; // done has been called
    HttpTransfer::Done done;

    // The current hop over one of the session's own connections instead of a reply.
    bool own = false;
    QPointer<QTcpSocket> socket;
    std::unique_ptr<HttpResponseReader> reader;
    QByteArray request;
    bool reusedConnection = false; // the socket was kept from an earlier GET
    bool retried = false; // the GET went again on a fresh connection once
    int ownStatus = 0;

    // Closes the own connection, if one is held.
    void dropConnection(QObject* listener)
    {
        if (QTcpSocket* held = socket.data()) {
            held->disconnect(listener);
            held->abort();
            held->deleteLater();
        }
        socket.clear();
    }

    // False once the body has grown past its limit.
    bool take(QNetworkReply& from)
    {
        if (end != End::Running && end != End::Finished)
            return true;
        body += from.readAll();
        return body.size() <= maxBodyBytes;
    }
};

namespace {

bool isAbsoluteWebAddress(const QUrl& url)
{
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() && isWebScheme(url);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The server answered with a status that Qt reports as an error (404, 500, ...):
// the body of that answer is still the page the caller asked for.
bool isServerAnswer(QNetworkReply::NetworkError error)
{
    const int code = error;
    if (error == QNetworkReply::ContentReSendError)
        return false;
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

// Qt may report a body as complete when the server closed the connection
// early; the announced length tells. A compressed body is announced by its
// compressed size, so only plain bodies can be checked this way.
bool isCutShort(const QNetworkReply& reply, qint64 received)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!announced.isValid() || !(encoding.isEmpty() || encoding == "identity"))
        return false;
    return received < announced.toLongLong();
}

HttpTransfer::Result failure(const QString& why, bool cancelled = false)
{
    HttpTransfer::Result result;
    result.error = why;
    result.cancelled = cancelled;
    return result;
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("The response is larger than %1 bytes").arg(limit);
}

} // namespace

QString HttpTransfer::Result::text() const
{
    return decodeWindows1252(body);
}

HttpTransfer::HttpTransfer(NetworkSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_transfer)
            finish(m_transfer, End::TimedOut);
    });
}

HttpTransfer::~HttpTransfer()
{
    // The caller of start learns the transfer was cancelled; the instance
    // announces no more states.
    if (const std::shared_ptr<Transfer> transfer = m_transfer) {
        if (transfer->end == End::Running)
            transfer->end = End::Cancelled;
        complete(transfer, false);
    }
}

void HttpTransfer::cancel()
{
    if (m_transfer)
        finish(m_transfer, End::Cancelled);
}

void HttpTransfer::finish(const std::shared_ptr<Transfer>& transfer, End reason, const QString& why)
{
    if (transfer->end != End::Running)
        return;
    transfer->end = reason;
    transfer->failure = why;
    completeSoon(transfer);
}

// The end is handled from the event loop, never from inside one of the
// reply's own signals (aborting a reply there is not safe).
void HttpTransfer::completeSoon(const std::shared_ptr<Transfer>& transfer)
{
    QMetaObject::invokeMethod(
        this, [this, transfer] { complete(transfer, true); }, Qt::QueuedConnection);
}

void HttpTransfer::advanceTo(Transfer& transfer, int state)
{
    // Every step once and in order, even when Qt reports several at a time.
    QPointer<HttpTransfer> self(this);
    while (self && transfer.end == End::Running && transfer.lastState < state) {
        ++transfer.lastState;
        emit stateChanged(transfer.lastState);
    }
}

// Redirects are followed here rather than by Qt: Qt 6.4 sometimes sends a
// request of a redirect chain twice, and this keeps the rules in one place.
void HttpTransfer::send(const std::shared_ptr<Transfer>& transfer, const QUrl& url)
{
    transfer->own = m_session.ownConnectionsApply(url);
    if (transfer->own) {
        sendOwn(transfer, url);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Pages are asked for uncompressed: a compressed page would be unpacked on the window's thread.
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply* reply = m_session.manager().get(request);
    transfer->url = url;
    transfer->reply = reply;
    transfer->body.clear();

    connect(
        reply, &QNetworkReply::socketStartedConnecting, this, [this, transfer] { advanceTo(*transfer, Connecting); });
    connect(reply, &QNetworkReply::requestSent, this, [this, transfer] { advanceTo(*transfer, RequestSent); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, transfer, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > transfer->maxBodyBytes) {
            finish(transfer, End::TooLarge);
            return;
        }
        // One buffer for the whole body: growing it step by step copies a big page over and over.
        if (length.isValid())
            transfer->body.reserve(length.toLongLong());
        advanceTo(*transfer, ReceivingResponse);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, transfer, reply] {
        if (!transfer->take(*reply)) {
            finish(transfer, End::TooLarge);
            return;
        }
        advanceTo(*transfer, ReceivingResponse);
    });
    connect(reply, &QNetworkReply::finished, this, [this, transfer, reply] {
        if (transfer->end != End::Running)
            return;
        answered(
            transfer, reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->rawHeader("Location"));
    });
}

void HttpTransfer::answered(const std::shared_ptr<Transfer>& transfer, int status, const QByteArray& location)
{
    if (!isRedirect(status) || location.isEmpty()) {
        transfer->end = End::Finished;
        // An answer read from an own connection ends here: the event loop is
        // already the caller, and another pass through it costs a wake-up a page.
        if (transfer->own && !m_starting)
            complete(transfer, true);
        else
            completeSoon(transfer);
        return;
    }
    const QUrl target = transfer->url.resolved(QUrl::fromEncoded(location.trimmed()));
    if (Lifecycle::ending()) {
        finish(transfer, End::Cancelled);
    } else if (transfer->redirectsLeft-- <= 0) {
        finish(transfer, End::Failed, QStringLiteral("Too many redirects"));
    } else if (!isAbsoluteWebAddress(target)) {
        finish(transfer, End::Failed, QStringLiteral("Redirect to an unusable address"));
    } else if (transfer->url.scheme().toLower() == QLatin1String("https")
        && target.scheme().toLower() != QLatin1String("https")) {
        finish(transfer, End::Failed, QStringLiteral("Redirect from https to http refused"));
    } else {
        if (QNetworkReply* reply = transfer->reply) {
            reply->disconnect(this);
            reply->deleteLater();
        }
        transfer->reply.clear();
        send(transfer, target);
    }
}

void HttpTransfer::sendOwn(const std::shared_ptr<Transfer>& transfer, const QUrl& url)
{
    transfer->url = url;
    transfer->body.clear();
    transfer->ownStatus = 0;
    transfer->retried = false;
    transfer->reader = std::make_unique<HttpResponseReader>(transfer->maxBodyBytes);
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QList<QNetworkCookie> cookies = m_session.cookieJar().cookiesForUrl(url);
    cookies.removeIf([secure](const QNetworkCookie& cookie) { return cookie.isSecure() && !secure; });
    QString why;
    transfer->request = getRequestHead(url, cookies, &why);
    if (transfer->request.isEmpty()) {
        finish(transfer, End::Failed, why);
        return;
    }
    transfer->socket = m_session.takeKeptConnection(url);
    transfer->reusedConnection = transfer->socket != nullptr;
    if (!transfer->socket) {
        openConnection(transfer);
        return;
    }
    listenTo(transfer);
    writeRequest(transfer);
}

// The transfer's socket, kept or new, reports to this transfer while it holds it.
void HttpTransfer::listenTo(const std::shared_ptr<Transfer>& transfer)
{
    QTcpSocket* socket = transfer->socket;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, transfer] { readOwn(transfer); });
    connect(
        socket, &QTcpSocket::disconnected, this, [this, transfer, socket] { ownConnectionClosed(transfer, socket); });
    connect(
        socket, &QTcpSocket::errorOccurred, this, [this, transfer, socket] { ownConnectionClosed(transfer, socket); });
}

void HttpTransfer::openConnection(const std::shared_ptr<Transfer>& transfer)
{
    const QUrl& url = transfer->url;
    QTcpSocket* socket = m_session.newConnection(url);
    transfer->socket = socket;
    listenTo(transfer);
    const QString host = url.host(QUrl::FullyEncoded);
    if (auto* secure = qobject_cast<QSslSocket*>(socket)) {
        connect(secure, &QSslSocket::encrypted, this, [this, transfer] { writeRequest(transfer); });
        advanceTo(*transfer, Connecting);
        if (transfer->end == End::Running && transfer->socket == socket)
            secure->connectToHostEncrypted(host, static_cast<quint16>(url.port(443)));
    } else {
        connect(socket, &QTcpSocket::connected, this, [this, transfer] { writeRequest(transfer); });
        advanceTo(*transfer, Connecting);
        if (transfer->end == End::Running && transfer->socket == socket)
            socket->connectToHost(host, static_cast<quint16>(url.port(80)));
    }
}

void HttpTransfer::writeRequest(const std::shared_ptr<Transfer>& transfer)
{
    QTcpSocket* socket = transfer->socket;
    if (!socket || transfer->end != End::Running)
        return;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->write(transfer->request);
    // Out now rather than on the socket's next write notice: one pass of the event loop less a page.
    socket->flush();
    advanceTo(*transfer, RequestSent);
}

void HttpTransfer::readOwn(const std::shared_ptr<Transfer>& transfer)
{
    QTcpSocket* socket = transfer->socket;
    if (!socket || transfer->end != End::Running)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    const HttpResponseReader::Progress progress = transfer->reader->feed(bytes);
    if (progress == HttpResponseReader::Progress::Failed) {
        finish(transfer, transfer->reader->tooLarge() ? End::TooLarge : End::Failed, transfer->reader->error());
        return;
    }
    QPointer<HttpTransfer> self(this);
    advanceTo(*transfer, ReceivingResponse);
    if (self && transfer->end == End::Running && progress == HttpResponseReader::Progress::Complete)
        ownAnswered(transfer);
}

void HttpTransfer::ownConnectionClosed(const std::shared_ptr<Transfer>& transfer, QTcpSocket* socket)
{
    if (transfer->end != End::Running || transfer->socket != socket)
        return;
    if (socket->bytesAvailable() > 0) {
        readOwn(transfer);
        if (transfer->end != End::Running || transfer->socket != socket)
            return;
    }
    HttpResponseReader& reader = *transfer->reader;
    // A kept connection the server closed while it was idle: the GET goes
    // once more on a fresh one (nothing of the answer came, so nothing is lost).
    if (!reader.receivedAnything() && transfer->reusedConnection && !transfer->retried) {
        transfer->dropConnection(this);
        transfer->retried = true;
        transfer->reusedConnection = false;
        transfer->reader = std::make_unique<HttpResponseReader>(transfer->maxBodyBytes);
        openConnection(transfer);
        return;
    }
    const QString socketError = socket->errorString();
    const bool nothingCame = !reader.receivedAnything();
    if (reader.closed() == HttpResponseReader::Progress::Complete) {
        ownAnswered(transfer);
        return;
    }
    finish(transfer, End::Failed, nothingCame && !socketError.isEmpty() ? socketError : reader.error());
}

void HttpTransfer::ownAnswered(const std::shared_ptr<Transfer>& transfer)
{
    HttpResponseReader& reader = *transfer->reader;
    // Cookies set on the way, redirects included, go into the shared jar as the manager does.
    QList<QNetworkCookie> cookies;
    for (const QByteArray& value : reader.headerValues("Set-Cookie"))
        cookies += QNetworkCookie::parseCookies(value);
    if (!cookies.isEmpty())
        m_session.cookieJar().setCookiesFromUrl(cookies, transfer->url);

    transfer->ownStatus = reader.status();
    transfer->body = reader.takeBody();
    // The connection serves the next GET to the same place if the answer allows it.
    if (QTcpSocket* socket = transfer->socket; socket && reader.reusable()) {
        socket->disconnect(this);
        transfer->socket.clear();
        m_session.keepConnection(transfer->url, socket);
    } else {
        transfer->dropConnection(this);
    }
    answered(transfer, transfer->ownStatus, reader.header("Location"));
}

std::optional<HttpTransfer::Result> HttpTransfer::refusal(const QString& url) const
{
    if (Lifecycle::ending())
        return failure(QStringLiteral("The program is ending"), true);
    if (busy())
        return failure(QStringLiteral("Still executing last request"));
    const QUrl address(url, QUrl::StrictMode);
    if (!isAbsoluteWebAddress(address))
        return failure(QStringLiteral("Not an absolute http or https address: %1").arg(url));
    return std::nullopt;
}

void HttpTransfer::start(const QString& url, Done done)
{
    if (std::optional<Result> refused = refusal(url)) {
        // Without a context object: the answer comes even if this instance is gone by then.
        QTimer::singleShot(0, [done = std::move(done), result = *std::move(refused)] {
            if (done)
                done(result);
        });
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->maxBodyBytes = m_maxBodyBytes;
    transfer->redirectsLeft = m_maxRedirects;
    transfer->done = std::move(done);
    m_transfer = transfer;
    m_deadline.start(m_timeoutMs);
    QPointer<HttpTransfer> self(this);
    advanceTo(*transfer, ResolvingHost);
    if (self && transfer->end == End::Running) {
        m_starting = true;
        send(transfer, QUrl(url, QUrl::StrictMode));
        if (self)
            m_starting = false;
    }
}

void HttpTransfer::complete(const std::shared_ptr<Transfer>& transfer, bool announce)
{
    if (transfer->completed)
        return;
    transfer->completed = true;
    if (m_transfer == transfer) {
        m_transfer.reset();
        m_deadline.stop();
    }

    QNetworkReply* const done = transfer->reply; // null if the session went away meanwhile
    if (done) {
        done->disconnect(this);
        if (!done->isFinished())
            done->abort();
    }
    transfer->dropConnection(this);
    if (!done && !transfer->own && transfer->end == End::Finished)
        transfer->end = End::Cancelled;

    Result result;
    switch (transfer->end) {
    case End::Running:
    case End::Finished: {
        if (transfer->own) {
            result.ok = transfer->end == End::Finished;
            result.httpStatus = transfer->ownStatus;
            result.body = std::move(transfer->body);
            if (!result.ok)
                result.error = QStringLiteral("The transfer was cancelled");
            break;
        }
        result.httpStatus = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = done->error();
        if (error != QNetworkReply::NoError && !(result.httpStatus > 0 && isServerAnswer(error))) {
            result.error = done->errorString();
            break;
        }
        if (!transfer->take(*done)) {
            result.error = tooLarge(transfer->maxBodyBytes);
            break;
        }
        if (isCutShort(*done, transfer->body.size())) {
            result.error = QStringLiteral("The connection closed before the whole response arrived");
            break;
        }
        result.ok = true;
        result.body = std::move(transfer->body);
        break;
    }
    case End::Failed:
        result.error = transfer->failure;
        break;
    case End::Cancelled:
        result.cancelled = true;
        result.error = QStringLiteral("The transfer was cancelled");
        break;
    case End::TimedOut:
        result.timedOut = true;
        result.error = QStringLiteral("The transfer timed out");
        break;
    case End::TooLarge:
        result.error = tooLarge(transfer->maxBodyBytes);
        break;
    }
    if (done)
        done->deleteLater();

    if (announce) {
        QPointer<HttpTransfer> self(this);
        if (result.ok) {
            for (int state = transfer->lastState + 1; self && state <= ResponseReceived; ++state)
                emit stateChanged(state);
            if (self)
                emit stateChanged(ResponseCompleted);
        } else {
            emit stateChanged(Error);
        }
    }
    const Done report = std::move(transfer->done);
    if (report)
        report(result);
}

} // namespace quillet
