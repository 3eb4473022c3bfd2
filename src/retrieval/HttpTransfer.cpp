#include "retrieval/HttpTransfer.h"

#include "common/Lifecycle.h"
#include "common/WebScheme.h"
#include "common/Windows1252.h"
#include "retrieval/NetworkSession.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace quillet {

// What one fetch waits on. Shared with the reply's handlers so that a
// handler running after the wait (or after this HttpTransfer is gone) touches only it.
struct HttpTransfer::Wait {
    enum class End { Running, Finished, Failed, Cancelled, TimedOut, TooLarge };

    QEventLoop* loop = nullptr;
    QPointer<QNetworkReply> reply; // the current hop
    QUrl url; // its address
    QByteArray body;
    qint64 maxBodyBytes = 0;
    int redirectsLeft = 0;
    int lastState = HttpTransfer::None;
    End end = End::Running;
    QString failure; // why, for End::Failed

    // Ends the wait. The reply is aborted from the event loop (or by fetch on
    // its way out), never from inside one of the reply's own signals.
    void stop(End reason, const QString& why = QString())
    {
        if (end != End::Running)
            return;
        end = reason;
        failure = why;
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        if (loop)
            loop->exit();
    }

    void take(QNetworkReply& from)
    {
        if (end != End::Running && end != End::Finished)
            return;
        body += from.readAll();
        if (body.size() > maxBodyBytes)
            stop(End::TooLarge);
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
}

HttpTransfer::~HttpTransfer()
{
    // A wait still running further up the stack sees the stop and returns cancelled.
    if (m_wait)
        m_wait->stop(Wait::End::Cancelled);
}

void HttpTransfer::cancel()
{
    if (m_wait)
        m_wait->stop(Wait::End::Cancelled);
}

void HttpTransfer::advanceTo(Wait& wait, int state)
{
    // Every step once and in order, even when Qt reports several at a time.
    QPointer<HttpTransfer> self(this);
    while (self && wait.end == Wait::End::Running && wait.lastState < state) {
        ++wait.lastState;
        emit stateChanged(wait.lastState);
    }
}

// Redirects are followed here rather than by Qt: Qt 6.4 sometimes sends a
// request of a redirect chain twice, and this keeps the rules in one place.
void HttpTransfer::send(const std::shared_ptr<Wait>& wait, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Pages come as they are, as the classic control asked for them: a
    // compressed page would be unpacked on the window's thread.
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply* reply = m_session.manager().get(request);
    wait->url = url;
    wait->reply = reply;
    wait->body.clear();

    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this, wait] { advanceTo(*wait, Connecting); });
    connect(reply, &QNetworkReply::requestSent, this, [this, wait] { advanceTo(*wait, RequestSent); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, wait, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > wait->maxBodyBytes) {
            wait->stop(Wait::End::TooLarge);
            return;
        }
        // One buffer for the whole body: growing it step by step copies a big page over and over.
        if (length.isValid())
            wait->body.reserve(length.toLongLong());
        advanceTo(*wait, ReceivingResponse);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, wait, reply] {
        wait->take(*reply);
        advanceTo(*wait, ReceivingResponse);
    });
    connect(reply, &QNetworkReply::finished, this, [this, wait, reply] {
        if (wait->end != Wait::End::Running)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply->rawHeader("Location");
        if (!isRedirect(status) || location.isEmpty()) {
            wait->end = Wait::End::Finished;
            if (wait->loop)
                wait->loop->exit();
            return;
        }
        const QUrl target = wait->url.resolved(QUrl::fromEncoded(location.trimmed()));
        if (wait->redirectsLeft-- <= 0) {
            wait->stop(Wait::End::Failed, QStringLiteral("Too many redirects"));
        } else if (!isAbsoluteWebAddress(target)) {
            wait->stop(Wait::End::Failed, QStringLiteral("Redirect to an unusable address"));
        } else if (wait->url.scheme().toLower() == QLatin1String("https")
            && target.scheme().toLower() != QLatin1String("https")) {
            wait->stop(Wait::End::Failed, QStringLiteral("Redirect from https to http refused"));
        } else {
            reply->disconnect(this);
            reply->deleteLater();
            send(wait, target);
        }
    });
}

HttpTransfer::Result HttpTransfer::fetch(const QString& url)
{
    if (Lifecycle::ending())
        return failure(QStringLiteral("The program is ending"), true);
    if (busy())
        return failure(QStringLiteral("Still executing last request"));
    const QUrl address(url, QUrl::StrictMode);
    if (!isAbsoluteWebAddress(address))
        return failure(QStringLiteral("Not an absolute http or https address: %1").arg(url));

    auto wait = std::make_shared<Wait>();
    wait->maxBodyBytes = m_maxBodyBytes;
    wait->redirectsLeft = m_maxRedirects;
    QEventLoop loop;
    wait->loop = &loop;
    m_wait = wait;
    send(wait, address);

    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &deadline, [wait] { wait->stop(Wait::End::TimedOut); });
    deadline.start(m_timeoutMs);

    QPointer<HttpTransfer> self(this);
    advanceTo(*wait, ResolvingHost);
    if (wait->end == Wait::End::Running)
        loop.exec();
    wait->loop = nullptr;
    deadline.stop();

    // Still running here means the loop was told to quit from outside: the
    // program is ending, so the transfer is abandoned.
    if (wait->end == Wait::End::Running)
        wait->stop(Wait::End::Cancelled);
    if (wait->reply && !wait->reply->isFinished())
        wait->reply->abort();

    Result result;
    QNetworkReply* const done = wait->reply; // null if the session went away meanwhile
    if (!done && wait->end == Wait::End::Finished)
        wait->end = Wait::End::Cancelled;
    switch (wait->end) {
    case Wait::End::Running:
    case Wait::End::Finished: {
        result.httpStatus = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = done->error();
        if (error != QNetworkReply::NoError && !(result.httpStatus > 0 && isServerAnswer(error))) {
            result.error = done->errorString();
            break;
        }
        wait->take(*done);
        if (wait->end == Wait::End::TooLarge) {
            result.error = tooLarge(wait->maxBodyBytes);
            break;
        }
        if (isCutShort(*done, wait->body.size())) {
            result.error = QStringLiteral("The connection closed before the whole response arrived");
            break;
        }
        result.ok = true;
        result.body = std::move(wait->body);
        break;
    }
    case Wait::End::Failed:
        result.error = wait->failure;
        break;
    case Wait::End::Cancelled:
        result.cancelled = true;
        result.error = QStringLiteral("The transfer was cancelled");
        break;
    case Wait::End::TimedOut:
        result.error = QStringLiteral("The transfer timed out");
        break;
    case Wait::End::TooLarge:
        result.error = tooLarge(wait->maxBodyBytes);
        break;
    }
    if (done) {
        done->disconnect(this);
        done->deleteLater();
    }

    if (!self)
        return result;
    m_wait.reset();
    if (result.ok) {
        for (int state = wait->lastState + 1; self && state <= ResponseReceived; ++state)
            emit stateChanged(state);
        if (self)
            emit stateChanged(ResponseCompleted);
    } else {
        emit stateChanged(Error);
    }
    return result;
}

} // namespace quillet
