#pragma once
// An in-process simulator on 127.0.0.1 with a hand-set local clock, and a small client.
#include "SiteServer.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QString>

#include <httplib.h>

#include <atomic>
#include <memory>

namespace quillet::sitesim::testing {

struct Reply {
    int status = 0;
    QString body; // decoded as Windows-1252
    httplib::Headers headers;
    bool failed = false; // no complete answer (connection dropped, timed out)

    std::string header(const char* name) const;
    QJsonDocument json() const;
};

class SimTestServer final {
public:
    // wall: the local wall clock reading the test starts at (zone-less).
    explicit SimTestServer(const QDateTime& wall = QDateTime(QDate(2007, 1, 15), QTime(10, 30, 5), Qt::UTC));
    ~SimTestServer();

    void advanceSeconds(double seconds) { wallMs_ += qint64(seconds * 1000); }
    qint64 siteNowMs() { return site_.clock.nowMs(); }
    Site& site() { return site_; }
    int port() const { return port_; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    // Requests carry the cookie "sid" when one is set.
    Reply get(const std::string& target, int timeoutMs = 5000);
    Reply post(const std::string& target, const std::string& body,
        const char* type = "application/x-www-form-urlencoded", int timeoutMs = 5000);
    Reply postJson(const std::string& path, const QJsonObject& json);
    QString cookie;

    // Creates an auction through the control interface; gives its item number.
    qint64 addAuction(const QJsonObject& json);
    // Signs in through the form; sets the cookie. Gives the sign-in answer.
    Reply signIn(const QString& user, const QString& password, bool keep = false, const std::string& ru = "/");

private:
    httplib::Headers cookieHeaders() const;
    std::atomic<qint64> wallMs_;
    Site site_;
    SiteServer server_;
    int port_ = -1;
};

} // namespace quillet::sitesim::testing
