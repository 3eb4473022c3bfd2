/*
 * Builds the site's page addresses from base addresses kept under the sites key of the settings
 * store. Each constructor reads every base once, trims it and strips trailing slashes; a blank or
 * missing one takes its built-in fallback. The page methods then append a fixed path and a
 * percent-encoded value.
 */
#include "store/SiteAddresses.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"

#include <QUrl>

namespace quillet {
namespace {

// A setting name under the sites key, and the base used when that setting is blank; an empty
// fallback leaves the address empty.
struct Site {
    const char* name;
    const char* fallback;
};

constexpr Site kItem { "Item", "http://cgi.ebay.com" };
constexpr Site kTime { "Time", "http://viv.ebay.com" };
constexpr Site kBid { "Bid", "http://offer.ebay.com" };
constexpr Site kSignIn { "SignIn", "https://signin.ebay.com" };
constexpr Site kSearch { "Search", "http://search.ebay.com" };
constexpr Site kVendor { "Vendor", "" };
constexpr Site kSupport { "Support", "" };

QString normalized(QString base, const char* fallback)
{
    base = base.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString::fromLatin1(fallback) : base;
}

// With a null store nothing is read, so the result is the fallback.
QString read(const SettingsStore* store, const Site& site)
{
    return normalized(
        store ? store->readText(Keys::kSites, QString::fromLatin1(site.name)) : QString(), site.fallback);
}

} // namespace

SiteAddresses::SiteAddresses()
    : m_item(read(nullptr, kItem))
    , m_time(read(nullptr, kTime))
    , m_bid(read(nullptr, kBid))
    , m_signIn(read(nullptr, kSignIn))
    , m_search(read(nullptr, kSearch))
    , m_vendor(read(nullptr, kVendor))
    , m_support(read(nullptr, kSupport))
{
}

SiteAddresses::SiteAddresses(const SettingsStore& store)
    : m_item(read(&store, kItem))
    , m_time(read(&store, kTime))
    , m_bid(read(&store, kBid))
    , m_signIn(read(&store, kSignIn))
    , m_search(read(&store, kSearch))
    , m_vendor(read(&store, kVendor))
    , m_support(read(&store, kSupport))
{
}

QString SiteAddresses::itemPageUrl(const QString& itemNumber) const
{
    return siteAddress(m_item, QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item="), itemNumber);
}

QString SiteAddresses::officialTimeUrl() const
{
    return officialTimeAddress(m_time);
}

// Percent-encoding keeps "&" or spaces in a value from breaking the query; its output is ASCII,
// hence Latin-1.
QString encodeQueryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Plain concatenation, relying on the base having no trailing slash, as normalized ensures.
QString siteAddress(const QString& base, const QString& fixedPathAndQuery, const QString& value)
{
    return base + fixedPathAndQuery + encodeQueryValue(value);
}

QString officialTimeAddress(const QString& timeBase)
{
    return siteAddress(timeBase, QStringLiteral("/ws/eBayISAPI.dll?EbayTime"));
}

} // namespace quillet
