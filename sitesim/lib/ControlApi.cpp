/*
 * Serves the /_sim/ control interface as JSON. routeControl matches path and method and hands off
 * to small handlers that read or change the Site's auction house, clock, time page, accounts,
 * sessions, request log and fault list. Before routing it runs every scripted bid due by the site
 * time, so every answer reflects them. When jsonBody fails it has already written a 400 reply, and
 * handlers return at once. Errors carry an HTTP status; successes echo the changed state.
 */
#include "ControlApi.h"

#include "AuctionJson.h"
#include "HttpReply.h"
#include "SiteDates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace quillet::sitesim {

namespace {

std::optional<QJsonObject> jsonBody(const httplib::Request& req, httplib::Response& res)
{
    // An empty body reads as an empty object, so a bare POST takes every default, such as count 1
    // for a fault.
    if (req.body.empty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &error);
    // Valid JSON that is not an object, such as an array, is refused like unreadable text; the
    // parse error detail is not passed on.
    if (!doc.isObject()) {
        replyJsonError(res, 400, QStringLiteral("body must be a JSON object"));
        return std::nullopt;
    }
    return doc.object();
}

qint64 sinceParam(const httplib::Request& req)
{
    // A missing or non-numeric since reads as 0, and log sequence numbers start at 1, so the whole
    // log is listed.
    return QString::fromStdString(req.get_param_value("since")).toLongLong();
}

const char* timePageModeName(Site::TimePageMode mode)
{
    // Normal breaks out to the return below, so any value not listed also reads as "normal".
    switch (mode) {
    case Site::TimePageMode::NoTime:
        return "no_time";
    case Site::TimePageMode::NotFound:
        return "not_found";
    case Site::TimePageMode::Normal:
        break;
    }
    return "normal";
}

QJsonObject timePageJson(const Site& site)
{
    // The skew is kept in milliseconds and reported in seconds, so 1500 ms reads as 1.5.
    return QJsonObject { { QStringLiteral("skew_seconds"), double(site.timePageSkewMs) / 1000 },
        { QStringLiteral("mode"), QLatin1String(timePageModeName(site.timePageMode)) } };
}

// The official time page alone: how far it runs from the site clock, and
// whether it shows a time at all.
void timePage(Site& site, const httplib::Request& req, httplib::Response& res)
{
    if (req.method == "POST") {
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        const QJsonValue skew = body->value(QLatin1String("skew_seconds"));
        const QJsonValue mode = body->value(QLatin1String("mode"));
        // Both fields are checked before either is applied, so a bad mode also leaves the skew
        // unchanged. A field that is left out keeps its current value.
        if (!skew.isUndefined() && !skew.isDouble())
            return replyJsonError(res, 400, QStringLiteral("skew_seconds must be a number"));
        std::optional<Site::TimePageMode> newMode;
        if (!mode.isUndefined()) {
            // The given name is compared with each mode's own name, so the accepted strings are
            // exactly those timePageModeName gives.
            for (const auto m :
                { Site::TimePageMode::Normal, Site::TimePageMode::NoTime, Site::TimePageMode::NotFound }) {
                if (mode.toString() == QLatin1String(timePageModeName(m)))
                    newMode = m;
            }
            if (!newMode)
                return replyJsonError(
                    res, 400, QStringLiteral("mode must be \"normal\", \"no_time\" or \"not_found\""));
        }
        if (skew.isDouble())
            site.timePageSkewMs = qint64(skew.toDouble() * 1000);
        if (newMode)
            site.timePageMode = *newMode;
    }
    // Other methods only read the settings back; a POST gets the same reply after its change.
    replyJson(res, QJsonDocument(timePageJson(site)));
}

QJsonObject stateJson(Site& site)
{
    // Everything is read at one site instant, so site_time and official_time agree.
    const qint64 now = site.clock.nowMs();
    return QJsonObject {
        { QStringLiteral("site_time_ms"), double(now) },
        { QStringLiteral("site_time"), logTimeText(now) },
        { QStringLiteral("official_time"), officialTimeText(now) },
        { QStringLiteral("offset_seconds"), double(site.clock.offsetSeconds()) },
        { QStringLiteral("version"), site.versionText },
        { QStringLiteral("base"), site.ownBase },
        { QStringLiteral("item_base"), site.effectiveItemBase() },
        { QStringLiteral("hang_max_ms"), double(site.hangMaxMs) },
        { QStringLiteral("time_page"), timePageJson(site) },
    };
}

void auctions(Site& site, const httplib::Request& req, httplib::Response& res)
{
    const qint64 now = site.clock.nowMs();
    if (req.method == "POST") {
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        QString error;
        // Either the description's error or addAuction's "exists already" becomes the 400 message;
        // a created auction answers 201 with its JSON.
        const qint64 item = addAuction(site.house, auctionFromJson(*body, now), &error);
        if (item == 0)
            return replyJsonError(res, 400, error);
        return replyJson(res, QJsonDocument(auctionToJson(*site.house.find(item), now)), 201);
    }
    // Auctions are listed in item-number order, the order the house keeps them in.
    QJsonArray list;
    for (const Auction* a : site.house.all())
        list.append(auctionToJson(*a, now));
    replyJson(res, QJsonDocument(list));
}

void oneAuction(Site& site, const httplib::Request& req, httplib::Response& res, qint64 item, bool bids)
{
    const qint64 now = site.clock.nowMs();
    // An unknown item is 404 for both the plain and the /bids path, before the method is looked
    // at.
    if (!site.house.find(item))
        return replyJsonError(res, 404, QStringLiteral("no such item"));
    if (bids) {
        if (req.method != "POST")
            return replyJsonError(res, 405, QStringLiteral("use POST"));
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        const QString user = body->value(QLatin1String("user")).toString();
        const QJsonValue max = body->value(QLatin1String("max"));
        // A numeric max is written with two decimals, so 10.5 is sent as "10.50". A string goes
        // through as written; any other type becomes empty and fails in bid.
        const QString amount = max.isDouble() ? QString::number(max.toDouble(), 'f', 2) : max.toString();
        if (user.isEmpty())
            return replyJsonError(res, 400, QStringLiteral("user is required"));
        // The bid is placed at the current site time with source "control". Since the item was
        // found above, a null result can only mean a bad amount, which bid has already logged.
        const std::optional<BidResult> r = site.house.bid(item, user, amount, now, QStringLiteral("control"));
        if (!r)
            return replyJsonError(res, 400, QStringLiteral("max must be an amount such as 10.50"));
        QJsonObject out = auctionToJson(*site.house.find(item), now);
        out.insert(QStringLiteral("result"), QLatin1String(bidResultName(*r)));
        return replyJson(res, QJsonDocument(out));
    }
    replyJson(res, QJsonDocument(auctionToJson(*site.house.find(item), now)));
}

// The auction's end moves: {"ends_in_seconds": S} from now on the site clock.
void moveEnd(Site& site, const httplib::Request& req, httplib::Response& res, qint64 item)
{
    const qint64 now = site.clock.nowMs();
    if (!site.house.find(item))
        return replyJsonError(res, 404, QStringLiteral("no such item"));
    const auto body = jsonBody(req, res);
    if (!body)
        return;
    // The new end is counted from now: 30 gives now + 30000 ms, and 0 or a negative value ends the
    // auction at once.
    const QJsonValue in = body->value(QLatin1String("ends_in_seconds"));
    if (!in.isDouble())
        return replyJsonError(res, 400, QStringLiteral("ends_in_seconds must be a number"));
    // The result is not checked because the item was found above.
    site.house.moveEnd(item, now + qint64(in.toDouble() * 1000));
    replyJson(res, QJsonDocument(auctionToJson(*site.house.find(item), now)));
}

void sessions(Site& site, const httplib::Request& req, httplib::Response& res, bool expire)
{
    if (expire) {
        if (req.method != "POST")
            return replyJsonError(res, 405, QStringLiteral("use POST"));
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        // Replies with the count expire gives for the named user.
        const int n = site.sessions.expire(body->value(QLatin1String("user")).toString());
        return replyJson(res, QJsonDocument(QJsonObject { { QStringLiteral("expired"), n } }));
    }
    QJsonArray list;
    // Each session is listed with its state as text rather than as the expired flag.
    for (const Session& s : site.sessions.all())
        list.append(QJsonObject { { QStringLiteral("user"), s.user },
            { QStringLiteral("created_ms"), double(s.createdMs) }, { QStringLiteral("keep_signed_in"), s.keepSignedIn },
            { QStringLiteral("state"), s.expired ? QStringLiteral("expired") : QStringLiteral("active") } });
    replyJson(res, QJsonDocument(list));
}

void faults(Site& site, const httplib::Request& req, httplib::Response& res)
{
    // DELETE clears and POST adds one fault. Both, like any other method, then list the pending
    // faults.
    if (req.method == "DELETE") {
        site.faults.clear();
    } else if (req.method == "POST") {
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        Fault f;
        f.match = body->value(QLatin1String("match")).toString();
        f.method = body->value(QLatin1String("method")).toString();
        f.body = body->value(QLatin1String("body")).toString();
        const QString mode = body->value(QLatin1String("mode")).toString();
        f.remaining = body->value(QLatin1String("count")).toInt(1);
        // ms defaults to the site's hangMaxMs and is clamped further down: 90000 with a 30000
        // limit becomes 30000, and a negative value becomes 0.
        f.hangMs = qint64(body->value(QLatin1String("ms")).toDouble(double(site.hangMaxMs)));
        // Control paths are refused, so a fault can never block the control interface itself.
        if (!f.match.startsWith(QLatin1Char('/')) || f.match.startsWith(QLatin1String("/_sim/")))
            return replyJsonError(res, 400, QStringLiteral("match must be a site path such as /ws/eBayISAPI.dll"));
        if (mode == QLatin1String("hang"))
            f.mode = FaultMode::Hang;
        else if (mode == QLatin1String("hold"))
            f.mode = FaultMode::Hold;
        else if (mode == QLatin1String("reset"))
            f.mode = FaultMode::Reset;
        else if (mode == QLatin1String("unrecorded"))
            f.mode = FaultMode::Unrecorded;
        else
            return replyJsonError(
                res, 400, QStringLiteral("mode must be \"hang\", \"hold\", \"reset\" or \"unrecorded\""));
        // Nothing is added until every check has passed; the match and mode errors are reported
        // before a bad count.
        if (f.remaining < 1)
            return replyJsonError(res, 400, QStringLiteral("count must be at least 1"));
        f.hangMs = std::clamp<qint64>(f.hangMs, 0, site.hangMaxMs);
        site.faults.add(f);
    }
    QJsonArray list;
    for (const Fault& f : site.faults.pending())
        list.append(QJsonObject { { QStringLiteral("match"), f.match },
            { QStringLiteral("mode"), QLatin1String(faultModeName(f.mode)) }, { QStringLiteral("count"), f.remaining },
            { QStringLiteral("ms"), double(f.hangMs) }, { QStringLiteral("method"), f.method },
            { QStringLiteral("body"), f.body } });
    replyJson(res, QJsonDocument(list));
}

} // namespace

void routeControl(Site& site, const httplib::Request& req, httplib::Response& res)
{
    const QString path = QString::fromStdString(req.path);
    const bool post = req.method == "POST";
    // Due scripted bids run before any route, reads included, so state and logs never lag behind
    // the site clock.
    site.house.advance(site.clock.nowMs());

    if (path == QLatin1String("/_sim/state"))
        return replyJson(res, QJsonDocument(stateJson(site)));
    if (path == QLatin1String("/_sim/auctions"))
        return auctions(site, req, res);
    // The end route is tried before the general one. At most 18 digits keeps the number within
    // qint64, so toLongLong cannot overflow. A non-POST to .../end matches neither pattern and
    // ends in the 404 below.
    static const QRegularExpression end(QStringLiteral("^/_sim/auctions/(\\d{1,18})/end$"));
    if (const auto m = end.match(path); m.hasMatch() && post)
        return moveEnd(site, req, res, m.captured(1).toLongLong());
    static const QRegularExpression one(QStringLiteral("^/_sim/auctions/(\\d{1,18})(/bids)?$"));
    // A capture in group 2 means the /bids form.
    if (const auto m = one.match(path); m.hasMatch())
        return oneAuction(site, req, res, m.captured(1).toLongLong(), m.hasCaptured(2));
    // The offset is set in whole seconds, and the reply is the new state.
    if (path == QLatin1String("/_sim/offset") && post) {
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        if (!body->value(QLatin1String("seconds")).isDouble())
            return replyJsonError(res, 400, QStringLiteral("seconds must be a number"));
        // Fractional seconds are cut off toward zero: 2.9 sets 2 and -2.9 sets -2.
        site.clock.setOffsetSeconds(qint64(body->value(QLatin1String("seconds")).toDouble()));
        return replyJson(res, QJsonDocument(stateJson(site)));
    }
    if (path == QLatin1String("/_sim/time_page"))
        return timePage(site, req, res);
    if (path == QLatin1String("/_sim/version") && post) {
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        // The text replaces the version as given; stateJson reports it as version.
        if (!body->value(QLatin1String("text")).isString())
            return replyJsonError(res, 400, QStringLiteral("text must be a string"));
        site.versionText = body->value(QLatin1String("text")).toString();
        return replyJson(res, QJsonDocument(stateJson(site)));
    }
    if (path == QLatin1String("/_sim/signin-action") && post) {
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        if (!body->value(QLatin1String("action")).isString())
            return replyJsonError(res, 400, QStringLiteral("action must be a string"));
        site.signInAction = body->value(QLatin1String("action")).toString();
        return replyJson(res, QJsonDocument(QJsonObject { { QStringLiteral("action"), site.signInAction } }));
    }
    if (path == QLatin1String("/_sim/accounts") && post) {
        const auto body = jsonBody(req, res);
        if (!body)
            return;
        // The name is trimmed before storing; the password is not. The 201 reply carries only the
        // user name.
        const QString user = body->value(QLatin1String("user")).toString().trimmed();
        if (user.isEmpty() || !body->value(QLatin1String("password")).isString())
            return replyJsonError(res, 400, QStringLiteral("user and password are required"));
        site.accounts.set(user, body->value(QLatin1String("password")).toString());
        return replyJson(res, QJsonDocument(QJsonObject { { QStringLiteral("user"), user } }), 201);
    }
    if (path == QLatin1String("/_sim/sessions"))
        return sessions(site, req, res, false);
    if (path == QLatin1String("/_sim/sessions/expire"))
        return sessions(site, req, res, true);
    if (path == QLatin1String("/_sim/bids")) {
        QJsonArray list;
        // Only entries with a higher sequence number than since are listed, so a caller can pass
        // the last seq it saw to get just the new ones.
        for (const BidLogEntry& e : site.house.bidLog())
            if (e.seq > sinceParam(req))
                list.append(bidLogEntryToJson(e));
        return replyJson(res, QJsonDocument(list));
    }
    if (path == QLatin1String("/_sim/requests")) {
        QJsonArray list;
        // Request log entries are filtered the same way, by their own sequence numbers.
        for (const RequestLogEntry& e : site.requests.entries())
            if (e.seq > sinceParam(req))
                list.append(QJsonObject { { QStringLiteral("seq"), double(e.seq) },
                    { QStringLiteral("at_ms"), double(e.atMs) }, { QStringLiteral("at"), logTimeText(e.atMs) },
                    { QStringLiteral("method"), e.method }, { QStringLiteral("target"), e.target },
                    { QStringLiteral("user"), e.user }, { QStringLiteral("status"), e.status },
                    { QStringLiteral("fault"), e.fault }, { QStringLiteral("password_field"), e.passwordField } });
        return replyJson(res, QJsonDocument(list));
    }
    if (path == QLatin1String("/_sim/faults"))
        return faults(site, req, res);
    // Anything else, including a known path used with the wrong method, is answered 404.
    replyJsonError(res, 404, QStringLiteral("unknown control path"));
}

} // namespace quillet::sitesim
