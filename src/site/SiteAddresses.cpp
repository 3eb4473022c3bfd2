/*
 * Resolves each site role's base address once, at construction, from a stored value or a built-in
 * fallback, and refuses any that is not http or https with a host. Full addresses are then built
 * by appending a fixed path and an encoded value to a base. Refused roles are collected for one
 * notice to the user.
 */
#include "site/SiteAddresses.h"

#include "common/WebScheme.h"

#include <QCoreApplication>
#include <QUrl>

namespace quillet {
namespace {

// A role: its name as looked up in the store, and the base used when none is stored.
struct Site {
    const char* name;
    const char* fallback;
};

constexpr Site kItem { "Item", "https://cgi.ebay.com" };
constexpr Site kTime { "Time", "http://viv.ebay.com" };
constexpr Site kBid { "Bid", "https://offer.ebay.com" };
constexpr Site kSignIn { "SignIn", "https://signin.ebay.com" };
constexpr Site kSearch { "Search", "http://search.ebay.com" };
// Empty fallbacks: with nothing stored, these roles have no site.
constexpr Site kVendor { "Vendor", "" };
constexpr Site kSupport { "Support", "" };

QString normalized(QString base, const char* fallback)
{
    base = base.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString::fromLatin1(fallback) : base;
}

// Only http and https bases are taken: anything else (file:, a bare host
// name, javascript:) would let a setting change what is opened. Refused, the
// role has no address at all, so nothing is loaded from it.
QString read(const SiteAddresses::StoredBase* stored, const Site& site, QStringList& refused)
{
    const QString base
        = normalized(stored && *stored ? (*stored)(QString::fromLatin1(site.name)) : QString(), site.fallback);
    const QUrl url(base);
    // An empty base passes here, so a role with an empty fallback stays without an address and is
    // not listed as refused.
    if (base.isEmpty() || (isWebScheme(url) && !url.host().isEmpty()))
        return base;
    refused << QString::fromLatin1(site.name);
    return {};
}

} // namespace

// Each read appends to m_refused, which is declared first so it is constructed before these
// initializers run.
SiteAddresses::SiteAddresses()
    : m_item(read(nullptr, kItem, m_refused))
    , m_time(read(nullptr, kTime, m_refused))
    , m_bid(read(nullptr, kBid, m_refused))
    , m_signIn(read(nullptr, kSignIn, m_refused))
    , m_search(read(nullptr, kSearch, m_refused))
    , m_vendor(read(nullptr, kVendor, m_refused))
    , m_support(read(nullptr, kSupport, m_refused))
{
}

SiteAddresses::SiteAddresses(const StoredBase& stored)
    : m_item(read(&stored, kItem, m_refused))
    , m_time(read(&stored, kTime, m_refused))
    , m_bid(read(&stored, kBid, m_refused))
    , m_signIn(read(&stored, kSignIn, m_refused))
    , m_search(read(&stored, kSearch, m_refused))
    , m_vendor(read(&stored, kVendor, m_refused))
    , m_support(read(&stored, kSupport, m_refused))
{
}

QString SiteAddresses::refusedNotice() const
{
    if (m_refused.isEmpty())
        return {};
    // The refused roles are named in the order they were read, joined by commas.
    return QCoreApplication::translate("SiteAddresses",
        "These site addresses are not http or https addresses and are not used: %1. Set them under "
        "Software\\Oltrane\\Oltrane\\Sites.")
        .arg(m_refused.join(QStringLiteral(", ")));
}

QString SiteAddresses::itemPageUrl(const QString& itemNumber) const
{
    return siteAddress(m_item, QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item="), itemNumber);
}

QString SiteAddresses::officialTimeUrl() const
{
    return officialTimeAddress(m_time);
}

QString encodeQueryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString siteAddress(const QString& base, const QString& fixedPathAndQuery, const QString& value)
{
    return base + fixedPathAndQuery + encodeQueryValue(value);
}

QString officialTimeAddress(const QString& timeBase)
{
    return siteAddress(timeBase, QStringLiteral("/ws/eBayISAPI.dll?EbayTime"));
}

QString bidHistoryAddress(const QString& itemPageAddress)
{
    // Every "?ViewItem&" in the address becomes "?ViewBids&"; the item number after it is kept as
    // it was.
    const QLatin1String view("?ViewItem&");
    return itemPageAddress.contains(view) ? QString(itemPageAddress).replace(view, QLatin1String("?ViewBids&"))
                                          : QString();
}

} // namespace quillet
