#include "SiteServer.h"

#include "ControlApi.h"
#include "Html.h"
#include "HttpReply.h"
#include "SiteRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <strings.h>

namespace quillet::sitesim {

namespace {

constexpr size_t kWorkerThreads = 32;
constexpr size_t kMaxBody = 64 * 1024;

// Sends the first half of the body, then drops the connection.
void cutShort(httplib::Response& res)
{
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    std::string type = res.get_header_value("Content-Type");
    if (type.empty())
        type = "text/html; charset=windows-1252";
    // set_content_provider adds its own Content-Type header.
    for (auto it = res.headers.begin(); it != res.headers.end();) {
        if (strcasecmp(it->first.c_str(), "Content-Type") == 0)
            it = res.headers.erase(it);
        else
            ++it;
    }
    const size_t half = body->size() / 2;
    res.set_content_provider(body->size(), type, [body, half](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset < half) {
            sink.write(body->data() + offset, half - offset);
            return true;
        }
        return false;
    });
}

// httplib answers a client that offers brotli with a text body compressed at
// brotli's highest quality: about 4 ms of work per item page, twenty times the
// page itself, where a site compresses on the fly cheaply if at all. The offer
// is taken out of the request (httplib's own, not a const object), so such a
// client gets gzip at zlib's default level when it offers that, else the page
// as it is.
void withoutBrotli(const httplib::Request& req)
{
    auto& headers = const_cast<httplib::Headers&>(req.headers);
    for (auto& [name, value] : headers) {
        if (strcasecmp(name.c_str(), "Accept-Encoding") != 0)
            continue;
        std::string kept;
        size_t from = 0;
        while (from <= value.size()) {
            const size_t comma = std::min(value.find(',', from), value.size());
            const std::string token = value.substr(from, comma - from);
            const size_t start = token.find_first_not_of(" \t");
            const size_t end = token.find_first_of(" \t;", start == std::string::npos ? 0 : start);
            const std::string coding = start == std::string::npos ? std::string() : token.substr(start, end - start);
            if (!coding.empty() && strcasecmp(coding.c_str(), "br") != 0)
                kept += (kept.empty() ? "" : ", ") + token.substr(start);
            from = comma + 1;
        }
        value = kept.empty() ? std::string("identity") : kept;
    }
}

} // namespace

SiteServer::SiteServer(Site& site)
    : site_(site)
    , server_(std::make_unique<httplib::Server>())
{
    // A client that hangs up mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server_->set_payload_max_length(kMaxBody);
    // Without it, delayed acknowledgements stall every reply on a kept-alive connection by ~40 ms.
    server_->set_tcp_nodelay(true);
    // httplib closes a kept-alive connection after 5 requests; a web server keeps it for a hundred (Apache's default).
    server_->set_keep_alive_max_count(100);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(&req, &res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Delete(".*", handler);
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        replyHtml(
            res, errorPage(QStringLiteral("Error"), QStringLiteral("The site could not answer this request.")), 500);
    });
}

SiteServer::~SiteServer()
{
    stop();
    if (thread_.joinable())
        thread_.join();
}

int SiteServer::bind(int port, const QString& address)
{
    const std::string host = address.toStdString();
    int bound = -1;
    if (port == 0)
        bound = server_->bind_to_any_port(host);
    else if (server_->bind_to_port(host, port))
        bound = port;
    if (bound > 0) {
        const QString shownHost
            = address.contains(QLatin1Char(':')) ? QLatin1Char('[') + address + QLatin1Char(']') : address;
        std::lock_guard lock(site_.mutex);
        site_.ownBase = QStringLiteral("http://%1:%2").arg(shownHost).arg(bound);
    }
    return bound;
}

bool SiteServer::serve()
{
    return server_->listen_after_bind();
}

int SiteServer::start(int port)
{
    const int bound = bind(port);
    if (bound < 0)
        return -1;
    thread_ = std::thread([this] { serve(); });
    // Wait until the listening loop runs, so that stop() cannot come before it.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void SiteServer::stop()
{
    {
        std::lock_guard lock(site_.mutex);
        site_.shuttingDown = true;
    }
    site_.shutdownSignal.notify_all();
    server_->stop();
}

void SiteServer::handle(const void* request, void* response)
{
    const auto& req = *static_cast<const httplib::Request*>(request);
    auto& res = *static_cast<httplib::Response*>(response);
    withoutBrotli(req);
    std::unique_lock lock(site_.mutex);

    if (req.path.rfind("/_sim/", 0) == 0)
        return routeControl(site_, req, res);

    const qint64 received = site_.clock.nowMs();
    const QString target = QString::fromLatin1(req.target.data(), qsizetype(req.target.size()));
    const std::optional<Fault> fault = site_.faults.take(
        target, QString::fromStdString(req.method), QString::fromLatin1(req.body.data(), qsizetype(req.body.size())));

    RequestLogEntry entry;
    entry.atMs = received;
    entry.method = QString::fromStdString(req.method);
    entry.target = RequestLog::redactTarget(target);
    entry.passwordField = !paramValue(req, "pass").value_or(QString()).isEmpty();
    if (fault)
        entry.fault = QLatin1String(faultModeName(fault->mode));
    const qint64 seq = site_.requests.add(entry);

    if (fault && fault->mode == FaultMode::Hang) {
        site_.shutdownSignal.wait_for(
            lock, std::chrono::milliseconds(fault->hangMs), [this] { return site_.shuttingDown; });
    }

    QString viewer;
    if (site_.shuttingDown) {
        replyHtml(res, errorPage(QStringLiteral("Service Unavailable"), QStringLiteral("The site is closing.")), 503);
    } else {
        // Work is done at the current time: after a hang the world has moved on.
        Visit visit { site_, req, res, site_.clock.nowMs(), {}, SessionState::None, nullptr, {} };
        site_.house.advance(visit.nowMs);
        for (size_t i = 0; i < req.get_header_value_count("Cookie") && visit.token.isEmpty(); ++i)
            visit.token = Sessions::tokenFromCookieHeader(req.get_header_value("Cookie", i));
        visit.sessionState = site_.sessions.state(visit.token);
        visit.bidUnrecorded = fault && fault->mode == FaultMode::Unrecorded;
        if (visit.sessionState == SessionState::Active) {
            visit.session = site_.sessions.find(visit.token);
            visit.viewer = visit.session->user;
        }
        routeSite(visit);
        viewer = visit.viewer;
    }
    // The work is done (a bid placed); only its answer waits.
    if (fault && fault->mode == FaultMode::Hold) {
        site_.shutdownSignal.wait_for(
            lock, std::chrono::milliseconds(fault->hangMs), [this] { return site_.shuttingDown; });
    }
    site_.requests.finish(seq, res.status < 0 ? 200 : res.status, viewer);
    if (fault && fault->mode == FaultMode::Reset)
        cutShort(res);
}

} // namespace quillet::sitesim
