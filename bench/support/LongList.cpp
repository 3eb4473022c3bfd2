/*
 * Fills the program's store and builds a matching simulator seed for one long list of auctions, so
 * the program and the site agree on every row. Both sides use item numbers kFirstItem + i, the
 * same titles and ends kEndsInSeconds + i * kSecondsApart ahead. The store side fixes its end
 * times from the clock when it runs, so it drifts from the seed by the time between the two calls.
 */
#include "support/LongList.h"

#include "common/DateText.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/SiteSetup.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillet::bench {

namespace {
// Row i ends 86400 + 97 * i seconds from now; row 100, for example, ends 96100 s ahead.
constexpr int kEndsInSeconds = 86400;
constexpr int kSecondsApart = 97;
} // namespace

void storeLongList(SettingsStore& store, int count, const QString& siteBase)
{
    test::pointSitesAt(store, siteBase);
    store.writeText(Keys::kSites, QStringLiteral("Vendor"), siteBase);
    writeLogin(store, QStringLiteral("anna77"), QStringLiteral("bench-pass"));
    const QDateTime end = QDateTime::currentDateTime().addSecs(kEndsInSeconds);
    // Every row write goes into one transaction, committed only after the loop.
    SettingsStore::Transaction batch(store);
    for (int i = 0; i < count; ++i) {
        const QString item = QString::number(kFirstItem + i);
        const QString key = Keys::item(item);
        store.writeText(key, QStringLiteral("Item"), item);
        store.writeText(key, QStringLiteral("Title"), QStringLiteral("Watched item number %1").arg(i));
        store.writeText(key, QStringLiteral("Bids"), QString::number(i % 13));
        // i % 90 keeps prices between US $5.50 (i = 0) and US $94.50 (i = 89).
        store.writeText(key, QStringLiteral("Price"), QStringLiteral("US $%1.50").arg(5 + i % 90));
        // Rows 0, 4, 8 and so on (i % 4 == 0) are armed with "S: 99.00"; all the others get "W:
        // 0".
        store.writeText(key, QStringLiteral("Mybid"), i % 4 == 0 ? QStringLiteral("S: 99.00") : QStringLiteral("W: 0"));
        store.writeText(key, QStringLiteral("Endtime"), DateText::toCellText(end.addSecs(i * kSecondsApart)));
    }
    batch.commit();
}

QByteArray longListSeed(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject { { QStringLiteral("item"), kFirstItem + i },
            { QStringLiteral("title"), QStringLiteral("Watched item number %1").arg(i) },
            { QStringLiteral("ends_in_seconds"), kEndsInSeconds + i * kSecondsApart } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("auctions"), list } }).toJson(QJsonDocument::Compact);
}

QString itemPagePath()
{
    return QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item=");
}

} // namespace quillet::bench
