#pragma once
// One HTTP transfer instance in the manner of a classic transfer control:
// fetch fetches a page "synchronously" by running a nested event loop, so
// timers, clicks and this instance's stateChanged keep being delivered while
// it waits. All instances share one NetworkSession (manager and cookies).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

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

    // One GET of an absolute http/https address. Fails at once when this
    // instance is busy, when the address is not absolute http(s), or when the
    // program is ending.
    Result fetch(const QString& url);
    // Stops a transfer in progress (its fetch returns cancelled); harmless when idle.
    void cancel();
    bool busy() const { return m_wait != nullptr; }

    // The whole transfer, redirects included, must end within this time.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    void setMaxRedirects(int count) { m_maxRedirects = count; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }

signals:
    void stateChanged(int state);

private:
    struct Wait;

    void advanceTo(Wait& wait, int state);
    void send(const std::shared_ptr<Wait>& wait, const QUrl& url);

    NetworkSession& m_session;
    std::shared_ptr<Wait> m_wait; // set while a transfer runs
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_maxRedirects = kDefaultMaxRedirects;
    qint64 m_maxBodyBytes = kDefaultMaxBodyBytes;
};

} // namespace quillet
