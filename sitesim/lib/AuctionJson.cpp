/*
 * Turns a JSON auction description into an AuctionSpec and renders auctions and bid log entries
 * back as JSON. auctionFromJson checks each field, resolves relative times against the given site
 * time, and splits bids into retracted history and opening bids. addAuction then stores the
 * auction and replays the opening bids through the house as "seed" bids. The to-JSON side reads
 * the site time only for the ended flag and the time left.
 */
#include "AuctionJson.h"

#include "SiteDates.h"

#include <QJsonArray>

#include <algorithm>

namespace quillet::sitesim {

namespace {

// A string goes to parseAmount as written. A number such as 10.5 is first written with two
// decimals, "10.50", so both forms parse the same way. Negative numbers and other JSON types give
// no amount.
std::optional<Cents> amountFrom(const QJsonValue& v)
{
    if (v.isString())
        return parseAmount(v.toString());
    if (v.isDouble() && v.toDouble() >= 0)
        return parseAmount(QString::number(v.toDouble(), 'f', 2));
    return std::nullopt;
}

// A number must be whole: 12.5 becomes 12, which no longer equals 12.5, so it is refused. A string
// must read fully as a whole number. Zero and negatives are refused either way.
std::optional<qint64> itemFrom(const QJsonValue& v)
{
    bool ok = false;
    qint64 n = 0;
    if (v.isDouble()) {
        n = qint64(v.toDouble());
        ok = double(n) == v.toDouble();
    } else if (v.isString()) {
        n = v.toString().toLongLong(&ok);
    }
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

AuctionSpec auctionFromJson(const QJsonObject& json, qint64 nowMs)
{
    AuctionSpec spec;
    Auction& a = spec.auction;
    // Returns the partly filled spec with error set; addAuction refuses any spec whose error is
    // not empty.
    auto fail = [&spec](const QString& why) {
        spec.error = why;
        return spec;
    };

    // Without an item key the number stays 0, which AuctionHouse::add replaces with the next free
    // number.
    if (json.contains(QLatin1String("item"))) {
        const auto item = itemFrom(json.value(QLatin1String("item")));
        if (!item)
            return fail(QStringLiteral("item must be a positive whole number"));
        a.item = *item;
    }
    // simplified() trims and collapses inner whitespace, so a title of only spaces counts as
    // missing.
    a.title = json.value(QLatin1String("title")).toString().simplified();
    if (a.title.isEmpty())
        return fail(QStringLiteral("title is required"));
    a.seller = json.value(QLatin1String("seller")).toString(QStringLiteral("quillet_seller"));
    a.category = json.value(QLatin1String("category")).toInt(99);
    a.country = json.value(QLatin1String("country")).toInt(1);
    a.currency = json.value(QLatin1String("currency")).toInt(1);
    a.picture = json.value(QLatin1String("picture")).toBool(true);
    a.privateBidders = json.value(QLatin1String("private_bidders")).toBool(false);
    const QString layout = json.value(QLatin1String("layout")).toString(QStringLiteral("plain"));
    if (layout == QLatin1String("seller_box"))
        a.layout = ItemLayout::SellerBox;
    else if (layout != QLatin1String("plain"))
        return fail(QStringLiteral("layout must be \"plain\" or \"seller_box\""));

    // A missing start price defaults to "0.99". One that is present but of the wrong type gives no
    // amount and fails.
    const auto start
        = amountFrom(json.value(QLatin1String("start_price")).isUndefined() ? QJsonValue(QStringLiteral("0.99"))
                                                                            : json.value(QLatin1String("start_price")));
    if (!start || *start <= 0)
        return fail(QStringLiteral("start_price must be a positive amount"));
    a.startPrice = *start;

    // ends_in_seconds wins when both end keys are given. ends_at must match that exact format and
    // is taken as site time.
    if (json.value(QLatin1String("ends_in_seconds")).isDouble()) {
        a.endMs = nowMs + qint64(json.value(QLatin1String("ends_in_seconds")).toDouble() * 1000);
    } else if (json.value(QLatin1String("ends_at")).isString()) {
        const QDateTime at = QDateTime::fromString(
            json.value(QLatin1String("ends_at")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!at.isValid())
            return fail(QStringLiteral("ends_at must read YYYY-MM-DD HH:MM:SS (site time)"));
        a.endMs = siteMsFrom(at);
    } else {
        return fail(QStringLiteral("ends_in_seconds or ends_at is required"));
    }
    // The default start is seven days (604800 s) ago, but never later than one second before the
    // end. That keeps startMs below endMs even for an auction that has already ended or ends
    // within seconds.
    const qint64 agoMs = qint64(json.value(QLatin1String("started_seconds_ago")).toDouble(7 * 86400) * 1000);
    a.startMs = std::min(nowMs - agoMs, a.endMs - 1000);

    const QJsonArray bids = json.value(QLatin1String("bids")).toArray();
    for (qsizetype i = 0; i < bids.size(); ++i) {
        const QJsonObject b = bids.at(i).toObject();
        PlacedBid p;
        p.user = b.value(QLatin1String("user")).toString();
        const auto max = amountFrom(b.value(QLatin1String("max")));
        if (p.user.isEmpty() || !max)
            return fail(QStringLiteral("each bid needs a user and a max amount"));
        p.maximum = *max;
        // Without seconds_ago, bids are spaced a minute apart, the last one a minute ago: with
        // three bids they sit 180, 120 and 60 seconds back. The time is then clamped into
        // [startMs, endMs - 1], so every bid falls while the auction runs.
        const double ago = b.value(QLatin1String("seconds_ago")).toDouble(double(bids.size() - i) * 60);
        p.atMs = std::clamp(nowMs - qint64(ago * 1000), a.startMs, a.endMs - 1);
        // A retracted bid stays in the history only; it never reaches proxy bidding.
        p.retracted = b.value(QLatin1String("retracted")).toBool(false);
        if (p.retracted)
            a.history.push_back(p);
        else
            spec.openingBids.push_back(p);
    }

    for (const QJsonValue& v : json.value(QLatin1String("bidders")).toArray()) {
        const QJsonObject b = v.toObject();
        ScriptedBid s;
        s.user = b.value(QLatin1String("user")).toString();
        const auto max = amountFrom(b.value(QLatin1String("max")));
        if (s.user.isEmpty() || !max)
            return fail(QStringLiteral("each bidder needs a user and a max amount"));
        s.maximum = *max;
        // seconds_before_end wins over in_seconds. seconds_before_end 5 schedules the bid at endMs
        // - 5000; in_seconds 5 schedules it at nowMs + 5000. Neither time is clamped to the
        // auction's run.
        if (b.value(QLatin1String("seconds_before_end")).isDouble())
            s.atMs = a.endMs - qint64(b.value(QLatin1String("seconds_before_end")).toDouble() * 1000);
        else if (b.value(QLatin1String("in_seconds")).isDouble())
            s.atMs = nowMs + qint64(b.value(QLatin1String("in_seconds")).toDouble() * 1000);
        else
            return fail(QStringLiteral("each bidder needs seconds_before_end or in_seconds"));
        a.scripted.push_back(s);
    }
    return spec;
}

qint64 addAuction(AuctionHouse& house, const AuctionSpec& spec, QString* error)
{
    if (!spec.error.isEmpty()) {
        *error = spec.error;
        return 0;
    }
    // add takes its own copy, so spec.auction.item stays 0 when a number is assigned; from here on
    // only the returned item is used.
    const qint64 item = house.add(spec.auction);
    if (item == 0) {
        *error = QStringLiteral("item %1 exists already").arg(spec.auction.item);
        return 0;
    }
    // Opening bids go through bid in the order given, each as amount text at its own time, so
    // price, high bidder and count build up as if the bids had arrived live. Scripted bids due
    // before each bid run first, and outcomes are only logged.
    for (const PlacedBid& b : spec.openingBids)
        house.bid(item, b.user, plainAmount(b.maximum), b.atMs, QStringLiteral("seed"));
    return item;
}

QJsonObject auctionToJson(const Auction& a, qint64 nowMs)
{
    QJsonArray scripted;
    for (const ScriptedBid& s : a.scripted)
        scripted.append(
            QJsonObject { { QStringLiteral("user"), s.user }, { QStringLiteral("max"), plainAmount(s.maximum) },
                { QStringLiteral("at_ms"), double(s.atMs) }, { QStringLiteral("done"), s.done } });
    QJsonArray history;
    for (const PlacedBid& b : a.history)
        history.append(
            QJsonObject { { QStringLiteral("user"), b.user }, { QStringLiteral("max"), plainAmount(b.maximum) },
                { QStringLiteral("at_ms"), double(b.atMs) }, { QStringLiteral("retracted"), b.retracted } });
    // The item goes out as a string, a form itemFrom accepts back. time_left_ms is clamped at 0
    // once the end has passed.
    return QJsonObject {
        { QStringLiteral("item"), QString::number(a.item) },
        { QStringLiteral("title"), a.title },
        { QStringLiteral("seller"), a.seller },
        { QStringLiteral("category"), a.category },
        { QStringLiteral("country"), a.country },
        { QStringLiteral("currency"), a.currency },
        { QStringLiteral("picture"), a.picture },
        { QStringLiteral("private_bidders"), a.privateBidders },
        { QStringLiteral("layout"),
            a.layout == ItemLayout::SellerBox ? QStringLiteral("seller_box") : QStringLiteral("plain") },
        { QStringLiteral("start_price"), plainAmount(a.startPrice) },
        { QStringLiteral("price"), plainAmount(a.price) },
        { QStringLiteral("bid_count"), a.bidCount },
        { QStringLiteral("high_bidder"), a.highBidder },
        { QStringLiteral("high_maximum"), plainAmount(a.highMaximum) },
        { QStringLiteral("start_ms"), double(a.startMs) },
        { QStringLiteral("end_ms"), double(a.endMs) },
        { QStringLiteral("end_time"), itemDateText(a.endMs) },
        { QStringLiteral("ended"), a.endedAt(nowMs) },
        { QStringLiteral("time_left_ms"), double(std::max<qint64>(0, a.endMs - nowMs)) },
        { QStringLiteral("path"), QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=%1").arg(a.item) },
        { QStringLiteral("bidders"), scripted },
        { QStringLiteral("history"), history },
    };
}

// Uses the same shapes as auctionToJson: the item as a string, amounts as plainAmount text, and
// times both as milliseconds and as logTimeText.
QJsonObject bidLogEntryToJson(const BidLogEntry& e)
{
    return QJsonObject {
        { QStringLiteral("seq"), double(e.seq) },
        { QStringLiteral("at_ms"), double(e.atMs) },
        { QStringLiteral("at"), logTimeText(e.atMs) },
        { QStringLiteral("item"), QString::number(e.item) },
        { QStringLiteral("user"), e.user },
        { QStringLiteral("amount"), e.amount },
        { QStringLiteral("source"), e.source },
        { QStringLiteral("outcome"), e.outcome },
        { QStringLiteral("price_after"), plainAmount(e.priceAfter) },
        { QStringLiteral("high_bidder_after"), e.highBidderAfter },
    };
}

} // namespace quillet::sitesim
