#pragma once
// One HTTP transfer: one page or file at a time, with its state told as it goes.
// start runs a transfer in the background and reports its end to a callback.
// All instances share one NetworkSession (manager and cookies).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace quillet {

class NetworkSession;

class HttpTransfer final : public QObject {
    Q_OBJECT
public:
    // The control's state numbers, as carried by stateChanged.
    enum State : int {
        None = 0,
        ResolvingHost = 1,
        HostResolved = 2,
        Connecting = 3,
        Connected = 4,
        Requesting = 5,
        RequestSent = 6,
        ReceivingResponse = 7,
        ResponseReceived = 8,
        Disconnecting = 9,
        Disconnected = 10,
        Error = 11,
        ResponseCompleted = 12,
    };

    struct Result {
        bool ok = false;
        QByteArray body; // the final response's body, redirects followed
        QString error; // why it failed; empty when ok
        bool cancelled = false; // cut short by Cancel or by the program ending
        int httpStatus = 0; // status of the final response, 0 when none came
        bool timedOut = false; // no complete answer within the transfer's time limit

        // The body as page text: Windows-1252, one character per byte.
        QString text() const;
    };

    static constexpr int kDefaultTimeoutMs = 30'000;
    static constexpr int kDefaultMaxRedirects = 10;
    static constexpr qint64 kDefaultMaxBodyBytes = 32LL * 1024 * 1024;

    explicit HttpTransfer(NetworkSession& session, QObject* parent = nullptr);
    ~HttpTransfer() override;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    using Done = std::function<void(const Result&)>;

    // Starts one GET of an absolute http/https address and returns at once.
    // done runs exactly once, from the event loop and never inside start, after
    // the closing stateChanged (ResponseCompleted or Error). A busy instance, an
    // address that is not absolute http(s) or a program that is ending fail
    // without sending anything and without state events.
    void start(const QString& url, Done done);
    // Stops a transfer in progress (it ends cancelled); harmless when idle.
    void cancel();
    bool busy() const { return m_transfer != nullptr; }

    // The whole transfer, redirects included, must end within this time.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    void setMaxRedirects(int count) { m_maxRedirects = count; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }

signals:
    void stateChanged(int state);

private:
    enum class End { Running, Finished, Failed, Cancelled, TimedOut, TooLarge };
    struct Transfer;

    std::optional<Result> refusal(const QString& url) const;
    void advanceTo(Transfer& transfer, int state);
    void send(const std::shared_ptr<Transfer>& transfer, const QUrl& url);
    // The same GET over the session's own kept connections.
    void sendOwn(const std::shared_ptr<Transfer>& transfer, const QUrl& url);
    void listenTo(const std::shared_ptr<Transfer>& transfer);
    void openConnection(const std::shared_ptr<Transfer>& transfer);
    void writeRequest(const std::shared_ptr<Transfer>& transfer);
    void readOwn(const std::shared_ptr<Transfer>& transfer);
    void ownConnectionClosed(const std::shared_ptr<Transfer>& transfer, QTcpSocket* socket);
    void ownAnswered(const std::shared_ptr<Transfer>& transfer);
    // A complete answer: a redirect goes on to its target, anything else ends the transfer.
    void answered(const std::shared_ptr<Transfer>& transfer, int status, const QByteArray& location);
    void finish(const std::shared_ptr<Transfer>& transfer, End reason, const QString& why = QString());
    void completeSoon(const std::shared_ptr<Transfer>& transfer);
    // announce: emit the closing state (not while this instance is being destroyed).
    void complete(const std::shared_ptr<Transfer>& transfer, bool announce);

    NetworkSession& m_session;
    std::shared_ptr<Transfer> m_transfer; // set while a transfer runs
    QTimer m_deadline;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_maxRedirects = kDefaultMaxRedirects;
    qint64 m_maxBodyBytes = kDefaultMaxBodyBytes;
    bool m_starting = false; // inside start: done must wait for the event loop
};

} // namespace quillet
