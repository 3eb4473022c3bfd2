/*
 * Checks how a bid history page is read into a list of bids. readSiteAmount turns printed prices
 * into cents. readBidHistoryPage decides whether the text is a bid history page at all, whether
 * the listing has ended, and which table rows are bids. The page helper builds a history around a
 * status line, a header row and the given rows, followed by a footer table whose dated row must
 * never count as a bid. The rows come back oldest first. Hostile or huge input must still give a
 * bounded list of bids with nonempty names.
 */
#include "site/BidHistoryPage.h"

#include <QString>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// By default the header has User ID, Bid Amount and Date of bid columns. Passing another header
// tests how the columns are found.
QString page(const char* status, const char* rows, const char* header = nullptr)
{
    const QString head = header ? QString::fromUtf8(header)
                                : QStringLiteral("<tr><th>User ID</th><th>Bid Amount</th><th>Date of bid</th></tr>");
    return QStringLiteral("<html><head><title>eBay Bid History</title></head><body>\r\n<h1>Bid History</h1>\r\n"
                          "<p>Blue Vase (<a href=\"x\">item 7</a>)</p>\r\n<p>%1</p>\r\n<table>%2\r\n%3</table>\r\n"
                          "<table><tr><td>footer</td><td>x</td><td>Jan-01-07 00:00:00 PST</td></tr></table>"
                          "</body></html>")
        .arg(QString::fromUtf8(status), head, QString::fromUtf8(rows));
}

// The page's times are compared with local clock times on one fixed day.
QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2007, 1, 15), QTime(h, m, s), Qt::LocalTime);
}

} // namespace

// As these cases show, a comma or dot is the decimal mark when one or two digits follow it and is
// grouping when three do, so "EUR 5,00" is 500 and "1.234 EUR" is 123400. A billion in the
// currency is the largest amount accepted; one cent more is refused. Text without ASCII digits
// gives no amount.
TEST(BidHistoryPage, ReadsAmountsAsSitesPrintThem)
{
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        { "US $39.00", 3900 }, { "US $1,234.56", 123456 }, { "$39", 3900 }, { "US $12.5", 1250 }, { "EUR 5,00", 500 },
        { "EUR 1.234,56", 123456 }, { "1.234 EUR", 123400 }, { "GBP 1,000,000.00", 100000000 }, { "--", std::nullopt },
        { "", std::nullopt }, { "private", std::nullopt }, { "US $99999999999999.00", std::nullopt }, // past a billion
        { "US $1,000,000,000.01", std::nullopt }, { "US $1,000,000,000.00", 100000000000 },
        { "US $\xd9\xa3.00", std::nullopt }, // an Arabic-Indic digit is not a price digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSiteAmount(QString::fromUtf8(c.text)), c.cents) << c.text;
}

// Only rows of the table under the header are read. A row is retracted when its class says so or
// when its struck amount is followed by "(retracted)". HTML entities in names are decoded. A row
// with "--" and an unreadable time is kept, with no amount and an invalid time.
TEST(BidHistoryPage, ReadsRowsOldestFirst)
{
    const BidHistory h = readBidHistoryPage(page("Listing has ended.",
        "<tr><td><a href=\"u\">anna77</a></td><td>US $1,234.56</td><td>Jan-15-07 18:30:05 PST</td></tr>\r\n"
        "<tr><td>private</td><td>EUR 5,00</td><td>Jan-15-07 18:29:00 PST</td></tr>\r\n"
        "<tr class=\"retracted\"><td>bob &amp; co</td><td>US $20.00</td><td>Jan-15-07 18:10:00 PST</td></tr>\r\n"
        "<tr><td>carl</td><td><s>US $15.00</s> (retracted)</td><td>Jan-15-07 18:00:00 PDT</td></tr>\r\n"
        "<tr><td>dora</td><td>--</td><td>yesterday</td></tr>\r\n"));
    ASSERT_TRUE(h.isBidHistoryPage);
    EXPECT_TRUE(h.ended);
    ASSERT_EQ(h.bids.size(), 5);
    // One unreadable time: the page's own order (newest first) is turned round.
    EXPECT_EQ(h.bids[0].bidder, QStringLiteral("dora"));
    EXPECT_FALSE(h.bids[0].amountCents);
    EXPECT_TRUE(h.bids[0].amountText.isEmpty());
    EXPECT_FALSE(h.bids[0].time.isValid());

    EXPECT_EQ(h.bids[1].bidder, QStringLiteral("carl"));
    EXPECT_TRUE(h.bids[1].retracted);
    EXPECT_EQ(h.bids[1].amountCents, 1500);
    EXPECT_EQ(h.bids[1].amountText, QStringLiteral("US $15.00"));
    // The PDT time reads as the same clock time as the PST rows; the zone word does not shift it.
    EXPECT_EQ(h.bids[1].time, at(18, 0, 0));

    EXPECT_EQ(h.bids[2].bidder, QStringLiteral("bob & co"));
    EXPECT_TRUE(h.bids[2].retracted);
    EXPECT_EQ(h.bids[2].amountCents, 2000);

    EXPECT_EQ(h.bids[3].bidder, QStringLiteral("private"));
    EXPECT_FALSE(h.bids[3].retracted);
    EXPECT_EQ(h.bids[3].amountCents, 500);
    EXPECT_EQ(h.bids[3].amountText, QStringLiteral("EUR 5,00"));

    EXPECT_EQ(h.bids[4].bidder, QStringLiteral("anna77"));
    EXPECT_EQ(h.bids[4].amountCents, 123456);
    EXPECT_EQ(h.bids[4].amountText, QStringLiteral("US $1,234.56"));
    EXPECT_EQ(h.bids[4].time, at(18, 30, 5));
}

// When every time reads, the rows are sorted by time, whatever their order on the page.
TEST(BidHistoryPage, SortsByTimeWhenEveryTimeReads)
{
    const BidHistory h = readBidHistoryPage(page("Listing is open.",
        "<tr><td>b</td><td>US $2.00</td><td>Jan-15-07 18:00:02 PST</td></tr>"
        "<tr><td>c</td><td>US $3.00</td><td>Jan-15-07 18:00:03 PST</td></tr>"
        "<tr><td>a</td><td>US $1.00</td><td>Jan-15-07 18:00:01 PST</td></tr>"));
    ASSERT_EQ(h.bids.size(), 3);
    EXPECT_FALSE(h.ended);
    EXPECT_EQ(h.bids[0].bidder, QStringLiteral("a"));
    EXPECT_EQ(h.bids[1].bidder, QStringLiteral("b"));
    EXPECT_EQ(h.bids[2].bidder, QStringLiteral("c"));
}

// Without a Bid Amount column, the second cell is read as the time and no amount is set.
TEST(BidHistoryPage, WithoutAnAmountColumnAmountsAreNone)
{
    const BidHistory h = readBidHistoryPage(page("Listing is open.",
        "<tr><td>anna77</td><td>Jan-15-07 18:00:02 PST</td></tr>", "<tr><th>User ID</th><th>Date of bid</th></tr>"));
    ASSERT_TRUE(h.isBidHistoryPage);
    ASSERT_EQ(h.bids.size(), 1);
    EXPECT_FALSE(h.bids[0].amountCents);
    EXPECT_EQ(h.bids[0].time, at(18, 0, 2));
}

TEST(BidHistoryPage, AnEmptyHistoryIsStillABidHistoryPage)
{
    const BidHistory h = readBidHistoryPage(page("Listing has ended.", ""));
    EXPECT_TRUE(h.isBidHistoryPage);
    EXPECT_TRUE(h.ended);
    EXPECT_TRUE(h.bids.isEmpty()) << "the footer table after the history is not read as bids";
}

// Neither the words Bid History alone nor a table is enough. The item page, a sign-in page that
// mentions bid history in a paragraph, and a history heading over a table without a User ID column
// are all refused, and none yields bids.
TEST(BidHistoryPage, OtherPagesAreNotBidHistories)
{
    const char* pages[] = {
        "",
        "<html><body><h1>Blue Vase</h1><table><tr><td>Current bid:</td><td>US $3.00</td></tr></table></body></html>",
        "<html><body><h1>Sign In</h1><p>Bid History is kept for members.</p></body></html>",
        "<html><body><h1>Bid History</h1><table><tr><th>Price</th></tr><tr><td>3</td></tr></table></body></html>",
    };
    for (const char* p : pages) {
        const BidHistory h = readBidHistoryPage(QString::fromUtf8(p));
        EXPECT_FALSE(h.isBidHistoryPage) << p;
        EXPECT_TRUE(h.bids.isEmpty()) << p;
    }
}

// Each case caps how many bids may come out and requires a nonempty bidder for each. The many-rows
// case is held to kMaxSiteBids. The case with 100,000 unclosed openers must end with no bids at
// all.
TEST(BidHistoryPage, HostileTextGivesASoundReading)
{
    const struct {
        QString html;
        qsizetype atMost;
    } cases[] = {
        // Unclosed tags, no table end, cells without end tags.
        { QStringLiteral("<h1>Bid History<tr><th>User ID<th>Date of bid<tr><td><b>x<td>Jan-15-07 18:00:00"), 1 },
        // A bidder name carrying markup comes out as text without tags.
        { page("",
              "<tr><td>&lt;script&gt;alert(1)&lt;/script&gt;<script>x</script></td><td>US $1.00</td>"
              "<td>Jan-15-07 18:00:00 PST</td></tr>"),
            1 },
        // Many rows: read up to the cap.
        { QStringLiteral("<h1>Bid History</h1><table><tr><th>User ID</th><th>Date of bid</th></tr>")
                + QStringLiteral("<tr><td>u</td><td>Jan-15-07 18:00:00</td></tr>").repeated(kMaxSiteBids + 50),
            kMaxSiteBids },
        // Many cell openers in one row, many rows without ends: linear work, no crash.
        { QStringLiteral("<h1>Bid History</h1><table><tr><th>User ID</th><th>Date</th>")
                + QStringLiteral("<td").repeated(100000) + QStringLiteral("<tr").repeated(100000),
            0 },
    };
    for (const auto& c : cases) {
        const BidHistory h = readBidHistoryPage(c.html);
        EXPECT_LE(h.bids.size(), c.atMost);
        for (const SiteBid& b : h.bids) {
            EXPECT_FALSE(b.bidder.isEmpty());
        }
    }
    // The name's escaped markup is decoded to text, while the real script element loses its tags
    // and keeps its text "x".
    const BidHistory named = readBidHistoryPage(cases[1].html);
    ASSERT_EQ(named.bids.size(), 1);
    EXPECT_EQ(named.bids[0].bidder, QStringLiteral("<script>alert(1)</script>x"));
}
