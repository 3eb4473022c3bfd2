/*
 * Times fetching a list of pages in two ways. fetchInTurn writes each GET by hand over one raw TCP
 * connection, with one request in flight at a time, and reopens the connection only after an
 * answer says Connection: close. fetchWithQt hands the pages to a QNetworkAccessManager and keeps
 * up to atOnce requests outstanding. Both return the elapsed seconds, or -1 when an answer fails
 * or has an empty body, or when limitSeconds runs out. Each socket wait inside Connection is a
 * poll bounded by the caller's deadline, which Connection holds by reference.
 */
#include "support/KeepAliveFetch.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet::bench {

namespace {

// One connection at a time to the site, opened again only when the server
// said it closes it (it keeps a connection for a limited count of requests).
class Connection final {
public:
    // Only a numeric IPv4 host parses, so any other host makes the first open fail. Without a port
    // in the URL, 80 is used. The deadline is held by reference and must outlive the connection.
    Connection(const QUrl& site, const QDeadlineTimer& deadline)
        : m_deadline(deadline)
    {
        m_address.sin_family = AF_INET;
        m_address.sin_port = htons(static_cast<uint16_t>(site.port(80)));
        m_usable = ::inet_pton(AF_INET, site.host().toLatin1().constData(), &m_address.sin_addr) == 1;
    }
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connections opened so far.
    int opened() const { return m_opened; }

    // One GET and its whole answer; true for a 200 with a body.
    bool get(const std::string& request)
    {
        // Opens lazily, on first use and again after an answer closed the connection.
        if (m_fd < 0 && !open())
            return false;
        if (!sendAll(request))
            return false;
        // Reads until the blank line that ends the header; bytes past it stay in m_buffer.
        size_t headerEnd;
        while ((headerEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!receive())
                return false;
        }
        const std::string_view head(m_buffer.data(), headerEnd);
        // Compares only the first 13 bytes, so a 200 under either HTTP/1.1 or HTTP/1.0 counts.
        const bool ok = head.substr(0, 13) == "HTTP/1.1 200 " || head.substr(0, 13) == "HTTP/1.0 200 ";
        const size_t length = contentLength(head);
        // The header, the four CRLFCRLF bytes, then the body: headerEnd 120 with Content-Length
        // 2048 means waiting for 2172 bytes.
        const size_t total = headerEnd + 4 + length;
        while (m_buffer.size() < total) {
            if (!receive())
                return false;
        }
        const bool closing = hasConnectionClose(head);
        // Drops only this answer and keeps any later bytes for the next get; closing clears them.
        m_buffer.erase(0, total);
        if (closing)
            close();
        // A missing or unparsable Content-Length comes back as npos and fails here, as does an
        // empty body.
        return ok && length > 0 && length != std::string::npos;
    }

private:
    bool open()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ++m_opened;
        // TCP_NODELAY sends each small request at once instead of holding it for Nagle's
        // algorithm.
        return m_usable && m_fd >= 0 && ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0
            && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address) == 0;
    }

    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_buffer.clear();
    }

    static bool startsWithNoCase(std::string_view text, std::string_view prefix)
    {
        if (text.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                return false;
        }
        return true;
    }

    // The header line that starts with name (lower case, colon included), without the name.
    static std::optional<std::string_view> headerValue(std::string_view head, std::string_view name)
    {
        // The search starts at the first line break, so the status line is never matched. Name
        // must be lower case, because only the header text is lowered. The first matching line
        // wins.
        for (size_t at = head.find("\r\n"); at != std::string_view::npos; at = head.find("\r\n", at + 2)) {
            const std::string_view line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
            if (!startsWithNoCase(line, name))
                continue;
            std::string_view value = line.substr(name.size());
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            return value;
        }
        return std::nullopt;
    }

    static bool hasConnectionClose(std::string_view head)
    {
        const std::optional<std::string_view> value = headerValue(head, "connection:");
        return value && startsWithNoCase(*value, "close");
    }

    static size_t contentLength(std::string_view head)
    {
        const std::optional<std::string_view> value = headerValue(head, "content-length:");
        size_t length = 0;
        // from_chars reads leading digits; a value with no digits, or no such header, yields npos.
        if (!value || std::from_chars(value->data(), value->data() + value->size(), length).ec != std::errc())
            return std::string_view::npos;
        return length;
    }

    bool waitFor(short events)
    {
        pollfd poller { m_fd, events, 0 };
        // Milliseconds left, capped to fit poll's int timeout. Once the deadline has passed, left
        // is not positive and the wait fails without polling.
        const auto left = static_cast<int>(std::min<qint64>(m_deadline.remainingTime(), INT32_MAX));
        return left > 0 && ::poll(&poller, 1, left) == 1;
    }

    bool sendAll(const std::string& data)
    {
        for (size_t sent = 0; sent < data.size();) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
            // MSG_DONTWAIT keeps every block inside waitFor, under the deadline.
            const ssize_t n = ::send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                sent += static_cast<size_t>(n);
            else if (n < 0 && (errno == EAGAIN || errno == EINTR) && waitFor(POLLOUT))
                continue;
            else
                return false;
        }
        return true;
    }

    bool receive()
    {
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                m_buffer.append(chunk, static_cast<size_t>(n));
                return true;
            }
            // n == 0 means the server closed the connection before the answer was complete.
            if (n == 0 || (errno != EAGAIN && errno != EINTR) || !waitFor(POLLIN))
                return false;
        }
    }

    const QDeadlineTimer& m_deadline;
    sockaddr_in m_address {};
    bool m_usable = false;
    int m_fd = -1;
    int m_opened = 0;
    std::string m_buffer;
};

} // namespace

double fetchInTurn(const QList<QUrl>& pages, int limitSeconds)
{
    // All pages share one connection, so a page that isn't plain http on the first page's host and
    // port gives -1.
    if (pages.isEmpty())
        return 0;
    const QUrl& first = pages.front();
    for (const QUrl& page : pages) {
        if (page.scheme() != QLatin1String("http") || page.host() != first.host() || page.port() != first.port())
            return -1;
    }
    // Started before connecting, so the connection's opening counts against both the limit and the
    // time.
    const QDeadlineTimer deadline(std::chrono::seconds { limitSeconds });
    QElapsedTimer timer;
    timer.start();
    Connection connection(first, deadline);
    // The program's own request lines, but for its cookies and user agent.
    const std::string host = first.authority().toStdString();
    for (const QUrl& page : pages) {
        QByteArray target = page.path(QUrl::FullyEncoded).toLatin1();
        if (page.hasQuery())
            target += '?' + page.query(QUrl::FullyEncoded).toLatin1();
        const std::string request = "GET " + target.toStdString() + " HTTP/1.1\r\nHost: " + host
            + "\r\nConnection: Keep-Alive\r\nAccept-Encoding: identity\r\nAccept-Language: en,*\r\n\r\n";
        if (!connection.get(request))
            return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double fetchWithQt(const QList<QUrl>& pages, int atOnce, int limitSeconds)
{
    QNetworkAccessManager manager;
    QEventLoop loop;
    qsizetype next = 0;
    qsizetype done = 0;
    bool failed = false;
    // Each call starts at most one request, and every finish calls it again. With 5 pages and
    // atOnce 2, pages 0 and 1 start, each finish starts the next page, and the fifth finish brings
    // done to 5 and quits.
    std::function<void()> fetchNext = [&] {
        if (failed || done == pages.size()) {
            loop.quit();
            return;
        }
        // Nothing left to start while others are in flight: wait for them.
        if (next == pages.size())
            return;
        QNetworkRequest request(pages[next++]);
        request.setRawHeader("Accept-Encoding", "identity");
        QNetworkReply* reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            // A network error or an empty body fails the run; the following fetchNext quits the
            // loop.
            failed = failed || reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty();
            reply->deleteLater();
            ++done;
            fetchNext();
        });
    };
    QTimer::singleShot(limitSeconds * 1000, &loop, [&] {
        failed = true;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < atOnce; ++i)
        fetchNext();
    // With no pages nothing would quit the loop, so it isn't entered.
    if (!pages.isEmpty())
        loop.exec();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return failed ? -1 : seconds;
}

} // namespace quillet::bench
