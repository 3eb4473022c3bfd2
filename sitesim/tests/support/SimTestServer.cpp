/*
 * Runs the simulated site in the test's own process on a loopback port and gives tests a small
 * HTTP client for it. The site's clock reads an atomic millisecond counter that only
 * advanceSeconds moves, so time stands still between steps. Each get or post builds a fresh
 * httplib client, adds the stored "sid" cookie and turns the answer into a Reply with its body
 * decoded as Windows-1252. signIn posts the sign-in form and captures the new sid for the requests
 * after it. The members must start in header order: the clock counter before the Site that reads
 * it, and the Site before the server that serves it.
 */
#include "SimTestServer.h"

#include "Windows1252Text.h"

#include <QJsonObject>
#include <QUrl>

namespace quillet::sitesim::testing {

namespace {

Reply toReply(const httplib::Result& result)
{
    Reply r;
    // A null result means no answer came at all (refused, dropped or timed out). Status stays 0
    // and only failed is set.
    if (!result) {
        r.failed = true;
        return r;
    }
    r.status = result->status;
    r.body = fromWindows1252(QByteArray::fromStdString(result->body));
    r.headers = result->headers;
    return r;
}

} // namespace

std::string Reply::header(const char* name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

QJsonDocument Reply::json() const
{
    return QJsonDocument::fromJson(body.toUtf8());
}

// The wall reading is rebuilt with the same date and time marked as UTC, so its fields count as
// they are, whatever zone the caller's QDateTime had.
SimTestServer::SimTestServer(const QDateTime& wall)
    : wallMs_(QDateTime(wall.date(), wall.time(), Qt::UTC).toMSecsSinceEpoch())
    , site_([this] { return wallMs_.load(); })
    , server_(site_)
{
    // Port 0 lets the operating system pick a free port, which start() returns.
    port_ = server_.start(0);
}

SimTestServer::~SimTestServer()
{
    server_.stop();
}

namespace {

// A client for one request; targets go out exactly as written.
httplib::Client clientFor(int port, int timeoutMs)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::milliseconds(timeoutMs));
    // With encoding turned off, targets go out byte for byte, so a test controls exactly which
    // characters reach the server.
    client.set_url_encode(false);
    return client;
}

} // namespace

httplib::Headers SimTestServer::cookieHeaders() const
{
    httplib::Headers headers;
    // No Cookie header is sent before a sign-in has captured a sid.
    if (!cookie.isEmpty())
        headers.emplace("Cookie", "sid=" + cookie.toStdString());
    return headers;
}

Reply SimTestServer::get(const std::string& target, int timeoutMs)
{
    httplib::Client client = clientFor(port_, timeoutMs);
    return toReply(client.Get(target.c_str(), cookieHeaders()));
}

Reply SimTestServer::post(const std::string& target, const std::string& body, const char* type, int timeoutMs)
{
    httplib::Client client = clientFor(port_, timeoutMs);
    return toReply(client.Post(target.c_str(), cookieHeaders(), body, type));
}

Reply SimTestServer::postJson(const std::string& path, const QJsonObject& json)
{
    return post(path, QJsonDocument(json).toJson().toStdString(), "application/json");
}

qint64 SimTestServer::addAuction(const QJsonObject& json)
{
    const Reply r = postJson("/_sim/auctions", json);
    if (r.status != 201)
        return 0;
    // The item number comes back as a JSON string and is converted to a number.
    return r.json().object().value(QLatin1String("item")).toString().toLongLong();
}

Reply SimTestServer::signIn(const QString& user, const QString& password, bool keep, const std::string& ru)
{
    // Each field is percent-encoded here because the client itself encodes nothing.
    std::string form = "MfcISAPICommand=SignInWelcome&userid=" + QUrl::toPercentEncoding(user).toStdString()
        + "&pass=" + QUrl::toPercentEncoding(password).toStdString()
        + "&ru=" + QUrl::toPercentEncoding(QString::fromStdString(ru)).toStdString();
    if (keep)
        form += "&keepMeSignInOption=1";
    Reply r = post("/ws/eBayISAPI.dll?co_partnerId=2&siteid=0&UsingSSL=1", form);
    const std::string setCookie = r.header("Set-Cookie");
    const std::string prefix = "sid=";
    // Keeps the value only if the header starts with "sid=", taking it up to the first ';'. For
    // "sid=ab12; HttpOnly" the cookie becomes "ab12". A header without "sid=" leaves the earlier
    // cookie in place.
    if (setCookie.rfind(prefix, 0) == 0)
        cookie = QString::fromStdString(setCookie.substr(prefix.size(), setCookie.find(';') - prefix.size()));
    return r;
}

} // namespace quillet::sitesim::testing
