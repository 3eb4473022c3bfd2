#pragma once
// The site's base addresses (scheme://host[:port], no trailing slash), kept
// under the Sites key, and the building of full addresses from them.
#include <QString>
#include <QStringList>
#include <functional>

namespace quillet {

class SiteAddresses final {
public:
    // The defaults only.
    SiteAddresses();
    // The stored base of each role ("Item", "Time", "Bid", "SignIn", "Search",
    // "Vendor", "Support"), read once; a missing or empty value gives the default.
    using StoredBase = std::function<QString(const QString& role)>;
    explicit SiteAddresses(const StoredBase& stored);

    QString item() const { return m_item; }
    QString time() const { return m_time; }
    QString bid() const { return m_bid; }
    QString signIn() const { return m_signIn; }
    QString search() const { return m_search; }
    QString vendor() const { return m_vendor; } // empty: no vendor site
    QString support() const { return m_support; } // empty: no support site

    // "<Item>/aw-cgi/eBayISAPI.dll?ViewItem&item=<item number, encoded>"
    QString itemPageUrl(const QString& itemNumber) const;
    // "<Time>/ws/eBayISAPI.dll?EbayTime"
    QString officialTimeUrl() const;

    // Roles whose stored address is not an http(s) address with a host: they
    // have no address. A sentence for the user; empty when none was refused.
    QStringList refused() const { return m_refused; }
    QString refusedNotice() const;

private:
    QStringList m_refused; // first: the reads below fill it
    QString m_item;
    QString m_time;
    QString m_bid;
    QString m_signIn;
    QString m_search;
    QString m_vendor;
    QString m_support;
};

// A query value taken from the user or a page, percent-encoded (UTF-8) so that
// it cannot change the address around it; 123, 10.50 stay as they are.
QString encodeQueryValue(const QString& value);
// base + fixed path and query + the encoded value: the one way addresses are built.
QString siteAddress(const QString& base, const QString& fixedPathAndQuery, const QString& value = {});
// The official time page on the time server at timeBase.
QString officialTimeAddress(const QString& timeBase);
// The bid history page of the item whose page is at itemPageAddress; empty
// when that is not an item page address.
QString bidHistoryAddress(const QString& itemPageAddress);

} // namespace quillet
