// The bid page's address: values in order, each percent-encoded so that an odd
// amount or item text cannot add or change a query key; and when a read
// counts for an auction's end.
#include "site/BidAddresses.h"
#include "watchlist/ReadTimes.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace quillet;

// The address is the given host, then a fixed path and query, with item, maximum, a quantity of 1
// and the user in that order.
TEST(BidAddresses, ValuesInOrderAndEncoded)
{
    EXPECT_EQ(bidPageAddress(QStringLiteral("http://offer.example"), QStringLiteral("123"), QStringLiteral("10.50"),
                  QStringLiteral("u")),
        QStringLiteral("http://offer.example/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=123&maxbid=10.50&quant=1"
                       "&user=u"));
    // Each odd amount is percent-encoded wherever it could end a value or start a fragment. A
    // space gives %20, "+" gives %2B, "&" and "=" give %26 and %3D, and "#" gives %23, while "7.5"
    // passes unchanged. Decoding the query gives the amount back and quant stays 1, so no key was
    // added.
    const struct {
        const char* amount;
        const char* written;
    } odd[] = { { " 7 ", "%207%20" }, { "+5", "%2B5" }, { "7.5", "7.5" }, { "5&quant=9", "5%26quant%3D9" },
        { "1#x", "1%23x" } };
    for (const auto& c : odd) {
        SCOPED_TRACE(c.amount);
        const QString address = bidPageAddress(QStringLiteral("http://offer.example"), QStringLiteral("1"),
            QString::fromUtf8(c.amount), QStringLiteral("a b"));
        EXPECT_TRUE(
            address.contains(QStringLiteral("&maxbid=") + QString::fromUtf8(c.written) + QStringLiteral("&quant=1")))
            << qPrintable(address);
        const QUrlQuery query { QUrl(address) };
        EXPECT_EQ(query.queryItemValue(QStringLiteral("maxbid"), QUrl::FullyDecoded), QString::fromUtf8(c.amount));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("quant")), QStringLiteral("1"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded), QStringLiteral("a b"));
    }
    // The user name is a value like any other: compared as written, not as QUrl would decode it.
    EXPECT_EQ(bidPageAddress(QStringLiteral("https://offer.example"), QStringLiteral("7"), QStringLiteral("5.00"),
                  QStringLiteral("a&b+c")),
        QStringLiteral("https://offer.example/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=7&maxbid=5.00&quant=1"
                       "&user=a%26b%2Bc"));
    // The sign-out address is the given sign-in host with a fixed path and command appended.
    EXPECT_EQ(signOutAddress(QStringLiteral("https://signin.example")),
        QStringLiteral("https://signin.example/ws/eBayISAPI.dll?SignOutConfirm"));
}

// record keeps one time per item, and a later record of the same item replaces the earlier one.
// forget drops only the named item, and an item never recorded has no time.
TEST(ReadTimes, TheLatestReadOfAnItemCountsUntilItIsForgotten)
{
    ReadTimes times;
    const QDateTime first(QDate(2007, 1, 15), QTime(10, 0, 0));
    EXPECT_FALSE(times.lastRead(QStringLiteral("1")).has_value());
    times.record(QStringLiteral("1"), first);
    times.record(QStringLiteral("2"), first.addSecs(5));
    times.record(QStringLiteral("1"), first.addSecs(60));
    EXPECT_EQ(times.lastRead(QStringLiteral("1")), first.addSecs(60));
    EXPECT_EQ(times.lastRead(QStringLiteral("2")), first.addSecs(5));
    times.forget(QStringLiteral("1"));
    EXPECT_FALSE(times.lastRead(QStringLiteral("1")).has_value());
    EXPECT_EQ(times.lastRead(QStringLiteral("2")), first.addSecs(5));
}
