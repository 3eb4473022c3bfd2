/*
 * Checks how site addresses are read and built. storedSiteAddresses asks the settings store for
 * each role and falls back to built-in defaults for missing, empty or non-text values. It drops
 * trailing slashes and refuses anything that is not http or https. Refused roles come back empty
 * and are named by refused() and refusedNotice(). The builders put caller values into the query
 * encoded, so they cannot move the host, path or fragment, and bidHistoryAddress derives one
 * address from another by swapping the view word.
 */
#include "retrieval/StoredSiteAddresses.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace quillet;

TEST(SiteAddresses, DefaultsForMissingOrEmptyValuesAndNoTrailingSlash)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    // An empty stored text counts as missing, so Time keeps its default.
    store.writeText(Keys::kSites, QStringLiteral("Time"), QString());
    // Written under the lower-case key "bid", yet it still fills the Bid role, and its trailing
    // slash is dropped.
    store.writeText(Keys::kSites, QStringLiteral("bid"), QStringLiteral("http://127.0.0.1:8080/"));
    // Every trailing slash goes, not just the last one.
    store.writeText(Keys::kSites, QStringLiteral("Vendor"), QStringLiteral("http://vendor.example//"));
    store.writeNumber(Keys::kSites, QStringLiteral("Search"), 1); // wrong kind: missing

    const SiteAddresses sites = storedSiteAddresses(store);
    EXPECT_EQ(sites.item(), QStringLiteral("https://cgi.ebay.com"));
    EXPECT_EQ(sites.time(), QStringLiteral("http://viv.ebay.com"));
    EXPECT_EQ(sites.bid(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(sites.signIn(), QStringLiteral("https://signin.ebay.com"));
    EXPECT_EQ(sites.search(), QStringLiteral("http://search.ebay.com"));
    EXPECT_EQ(sites.vendor(), QStringLiteral("http://vendor.example"));
    // Support has no default: with nothing stored it stays empty.
    EXPECT_EQ(sites.support(), QString());

    // The roles that carry the sign-in and the bid are https unless a stored value says otherwise.
    const SiteAddresses defaults;
    EXPECT_EQ(defaults.bid(), QStringLiteral("https://offer.ebay.com"));
    EXPECT_EQ(defaults.signIn(), QStringLiteral("https://signin.ebay.com"));
    EXPECT_EQ(defaults.officialTimeUrl(), QStringLiteral("http://viv.ebay.com/ws/eBayISAPI.dll?EbayTime"));
    EXPECT_EQ(defaults.itemPageUrl(QStringLiteral("123")),
        QStringLiteral("https://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewItem&item=123"));
}

TEST(SiteAddresses, UserValuesCannotChangeTheAddressAndReadBackTheSame)
{
    const SiteAddresses sites;
    // Carries '&', '#', a blank, '/', '?' and a non-ASCII letter, each of which would change the
    // address if put in raw.
    const QString hostile = QStringLiteral("1&item=2#frag /x?y=\u00e9");
    const QUrl url(sites.itemPageUrl(hostile));
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.host(), QStringLiteral("cgi.ebay.com"));
    EXPECT_EQ(url.path(), QStringLiteral("/aw-cgi/eBayISAPI.dll"));
    EXPECT_FALSE(url.hasFragment());
    const QUrlQuery query(url);
    // Exactly one item value, equal to the whole input: the embedded "&item=2" did not become a
    // second parameter.
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("item"), QUrl::FullyDecoded), QStringList { hostile });

    // '+' and '%' would be misread when the query is decoded unless they are encoded too.
    for (const char* plain : { "123", "10.50", "two words", "a+b", "50%" }) {
        const QString value = QString::fromUtf8(plain);
        const QUrl built(siteAddress(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("/p?q="), value));
        EXPECT_EQ(QUrlQuery(built).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), value) << plain;
    }
    EXPECT_EQ(encodeQueryValue(QStringLiteral("10.50")), QStringLiteral("10.50"));
    // Blanks become %20 rather than '+', while '.' passes through unchanged.
    EXPECT_EQ(encodeQueryValue(QStringLiteral("two words")), QStringLiteral("two%20words"));
}

TEST(SiteAddresses, OnlyHttpAndHttpsAddressesAreTaken)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    store.writeText(Keys::kSites, QStringLiteral("Bid"), QStringLiteral("file:///etc"));
    store.writeText(Keys::kSites, QStringLiteral("SignIn"), QStringLiteral("javascript:alert(1)"));
    store.writeText(Keys::kSites, QStringLiteral("Item"), QStringLiteral("cgi.ebay.com"));
    store.writeText(Keys::kSites, QStringLiteral("Time"), QStringLiteral("HTTPS://time.example:8443"));
    // A scheme with no host is refused as well, as is a bare host with no scheme.
    store.writeText(Keys::kSites, QStringLiteral("Search"), QStringLiteral("http://"));

    const SiteAddresses sites = storedSiteAddresses(store);
    // Refused values do not fall back to the defaults; the role is left empty.
    EXPECT_EQ(sites.bid(), QString());
    EXPECT_EQ(sites.signIn(), QString());
    EXPECT_EQ(sites.item(), QString());
    EXPECT_EQ(sites.search(), QString());
    // The scheme is matched without regard to letter case, and the stored case is kept.
    EXPECT_EQ(sites.time(), QStringLiteral("HTTPS://time.example:8443"));
    // The list follows the fixed role order, not the order the values were written in.
    EXPECT_EQ(sites.refused(),
        (QStringList {
            QStringLiteral("Item"), QStringLiteral("Bid"), QStringLiteral("SignIn"), QStringLiteral("Search") }));
    // The notice joins the refused role names with a comma and a blank.
    EXPECT_TRUE(sites.refusedNotice().contains(QLatin1String("Bid, SignIn")));
    EXPECT_TRUE(SiteAddresses().refusedNotice().isEmpty());
}

TEST(SiteAddresses, EachRoleIsAskedForByItsStoredName)
{
    QStringList asked;
    // The lookup is called once per role, in a fixed order, and its answers go through the same
    // trimming and defaults as stored values.
    const SiteAddresses sites([&asked](const QString& role) {
        asked << role;
        return role == QLatin1String("SignIn") ? QStringLiteral(" https://127.0.0.1:9443/ ") : QString();
    });
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("Item"), QStringLiteral("Time"), QStringLiteral("Bid"), QStringLiteral("SignIn"),
            QStringLiteral("Search"), QStringLiteral("Vendor"), QStringLiteral("Support") }));
    // Surrounding blanks and the trailing slash are removed.
    EXPECT_EQ(sites.signIn(), QStringLiteral("https://127.0.0.1:9443"));
    EXPECT_EQ(sites.item(), QStringLiteral("https://cgi.ebay.com"));
}

TEST(SiteAddresses, BidHistoryIsTheItemPageAddressWithItsViewChanged)
{
    // Only the view word changes and the encoded item stays as it is; the match is case-sensitive,
    // so "viewitem" and an empty address both give an empty result.
    const struct {
        const char* itemPage;
        const char* history;
    } cases[] = {
        { "https://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewItem&item=123",
            "https://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewBids&item=123" },
        { "http://127.0.0.1:8080/aw-cgi/eBayISAPI.dll?ViewItem&item=a%26b",
            "http://127.0.0.1:8080/aw-cgi/eBayISAPI.dll?ViewBids&item=a%26b" },
        { "https://cgi.ebay.com/aw-cgi/eBayISAPI.dll?viewitem&item=123", "" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemPage);
        EXPECT_EQ(bidHistoryAddress(QString::fromLatin1(c.itemPage)), QString::fromLatin1(c.history));
    }
}
