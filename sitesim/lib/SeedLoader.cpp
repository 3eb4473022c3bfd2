/*
 * Applies a seed JSON object to the site: clock offset, version text, item base, then accounts,
 * then auctions. Keys that are missing or of the wrong type are skipped. The load stops at the
 * first bad account or auction, and the entries applied before it stay applied.
 */
#include "SeedLoader.h"

#include "AuctionJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillet::sitesim {

bool loadSeed(Site& site, const QByteArray& json, QString* error, bool keepOffset)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        *error = QStringLiteral("seed is not a JSON object: %1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    // The lock is held for the whole load, so no thread that takes site.mutex sees the seed half
    // applied.
    std::lock_guard lock(site.mutex);
    // The offset is set before the clock is read for now, so relative auction times count from the
    // shifted clock.
    if (!keepOffset && root.value(QLatin1String("offset_seconds")).isDouble())
        site.clock.setOffsetSeconds(qint64(root.value(QLatin1String("offset_seconds")).toDouble()));
    if (root.value(QLatin1String("version")).isString())
        site.versionText = root.value(QLatin1String("version")).toString();
    if (root.value(QLatin1String("item_base")).isString())
        site.itemBase = root.value(QLatin1String("item_base")).toString();

    for (const QJsonValue& v : root.value(QLatin1String("accounts")).toArray()) {
        const QJsonObject a = v.toObject();
        const QString user = a.value(QLatin1String("user")).toString().trimmed();
        // The user is trimmed and must not be empty. The password only has to be a string, so an
        // empty one is accepted.
        if (user.isEmpty() || !a.value(QLatin1String("password")).isString()) {
            *error = QStringLiteral("each account needs a user and a password");
            return false;
        }
        site.accounts.set(user, a.value(QLatin1String("password")).toString());
    }
    const qint64 now = site.clock.nowMs();
    const QJsonArray auctions = root.value(QLatin1String("auctions")).toArray();
    for (qsizetype i = 0; i < auctions.size(); ++i) {
        QString why;
        // A returned 0 counts as a refusal with its reason in why. The index is reported 1-based:
        // the third entry reads "auction 3: ...".
        if (addAuction(site.house, auctionFromJson(auctions.at(i).toObject(), now), &why) == 0) {
            *error = QStringLiteral("auction %1: %2").arg(i + 1).arg(why);
            return false;
        }
    }
    return true;
}

} // namespace quillet::sitesim
