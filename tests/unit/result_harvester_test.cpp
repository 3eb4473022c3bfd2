// The search agent: the walk over a result page's item links, and the whole
// harvest against a loopback server (one download, adds in page order).
#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "search/ResultHarvester.h"
#include "support/EventWait.h"
#include "support/LoopbackHttpServer.h"

#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace quillet;
using quillet::test::HttpResponse;
using quillet::test::LoopbackHttpServer;

namespace {

// The item base that result links must start with. The walk compares it without regard to letter
// case or web scheme.
const QString kItemBase = QStringLiteral("http://items.test");

// A result link in the site's form: base, title, item marker, number, category marker.
QString link(const QString& number, const QString& title = QStringLiteral("Blue-Vase"), const QString& base = kItemBase)
{
    // The walk takes the title from just after the base's slash up to the item marker, so these
    // links give titles such as "Blue-Vase_W0".
    return QStringLiteral("<a href=\"%1/%2_W0QQitemZ%3QQcategoryZ870QQcmdZViewItem\">%2</a>\r\n")
        .arg(base, title, number);
}

QString page(const QString& body)
{
    // Every page opens with a relative help link, which never matches the item base's anchor
    // marker.
    return QStringLiteral("<html><body><a href=\"/help\">Help</a>\r\n") + body + QStringLiteral("</body></html>");
}

// Joins the numbers with commas (titles, below, with bars), so each case compares the whole
// result, order included, as one string.
QString numbers(const QList<FoundItem>& found)
{
    QStringList list;
    for (const FoundItem& item : found)
        list << item.number;
    return list.join(QLatin1Char(','));
}

QString titles(const QList<FoundItem>& found)
{
    QStringList list;
    for (const FoundItem& item : found)
        list << item.title;
    return list.join(QLatin1Char('|'));
}

} // namespace

// walkResultPage reads at most twice agentItemCount links, rounded up: 1 reads 2 links, 0.5 reads
// 1, and 0 or less reads none. Repeated links are kept. The walk stops at the first matching
// anchor that lacks an item or category marker, keeping the items found before it.
TEST(ResultWalk, ItemLinksGiveNumbersAndTitlesWithinTheRounds)
{
    struct Case {
        const char* what;
        QString page;
        float agentItemCount;
        const char* numbers;
        const char* titles;
    };
    // Markers match in any letter case while the cuts keep the page's own case. Runs of blanks and
    // line breaks in the title collapse to single blanks and its ends are trimmed. The number is
    // the trimmed text between the two markers, leading zeros kept. Only the exact opening "<a
    // href=\"" counts, so two blanks or single quotes do not match.
    const Case cases[] = {
        { "no item link", page(QStringLiteral("<p>No items match your search.</p>")), 5, "", "" },
        { "empty page", QString(), 5, "", "" },
        { "two links", page(link(QStringLiteral("11")) + link(QStringLiteral("22"), QStringLiteral("Old-Lamp"))), 5,
            "11,22", "Blue-Vase_W0|Old-Lamp_W0" },
        { "twice the count of links",
            page(link(QStringLiteral("1")) + link(QStringLiteral("2")) + link(QStringLiteral("3"))), 1, "1,2",
            "Blue-Vase_W0|Blue-Vase_W0" },
        { "repeated links use rounds",
            page(link(QStringLiteral("1")) + link(QStringLiteral("1")) + link(QStringLiteral("2"))
                + link(QStringLiteral("2")) + link(QStringLiteral("3"))),
            2, "1,1,2,2", "Blue-Vase_W0|Blue-Vase_W0|Blue-Vase_W0|Blue-Vase_W0" },
        { "half an item is one round", page(link(QStringLiteral("1")) + link(QStringLiteral("2"))), 0.5f, "1",
            "Blue-Vase_W0" },
        { "count 0 examines nothing", page(link(QStringLiteral("1"))), 0, "", "" },
        { "negative count examines nothing", page(link(QStringLiteral("1"))), -2, "", "" },
        { "markers in any letter case, cuts keep the page's case",
            page(QStringLiteral("<A HREF=\"HTTP://Items.Test/Red-Car_w0QQITEMZ9A9QqCaTeGoRyZ1\">x</A>")), 5, "9A9",
            "Red-Car_w0" },
        { "line breaks and runs of blanks fold to one line",
            page(QStringLiteral(
                "<a href=\"http://items.test/  Old \r\n\r\n  Brass   Key  QQitemZ  4711 \r\n QQcategoryZ1\">")),
            5, "4711", "Old Brass Key" },
        { "digits right between the markers",
            page(QStringLiteral("<a href=\"http://items.test/QQitemZ0123QQcategoryZ")), 5, "0123", "" },
        { "other servers and relative links are not item links",
            page(link(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("http://items.test.other"))
                + link(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("http://items.test:81"))
                + QStringLiteral("<a href=\"/items.test/x_W0QQitemZ3QQcategoryZ1\">")
                + link(QStringLiteral("4"), QStringLiteral("D"))),
            5, "4", "D_W0" },
        { "the marker is the exact anchor opening",
            page(QStringLiteral("<a  href=\"http://items.test/A_W0QQitemZ1QQcategoryZ1\">"
                                "<a href='http://items.test/B_W0QQitemZ2QQcategoryZ1'>")
                + link(QStringLiteral("3"), QStringLiteral("C"))),
            5, "3", "C_W0" },
        { "a link without an item marker ends the walk, earlier items kept",
            page(link(QStringLiteral("1")) + QStringLiteral("<a href=\"http://items.test/about.html\">About</a>")), 5,
            "1", "Blue-Vase_W0" },
        { "an item marker without a category marker ends the walk, earlier items kept",
            page(link(QStringLiteral("1")) + QStringLiteral("<a href=\"http://items.test/X_W0QQitemZ2\">")), 5, "1",
            "Blue-Vase_W0" },
        { "a link without its own item marker takes the next link's",
            page(QStringLiteral("<a href=\"http://items.test/about\">About</a> ")
                + link(QStringLiteral("5"), QStringLiteral("E")) + link(QStringLiteral("6"), QStringLiteral("F"))),
            5, "5,6", "about\">About</a> <a href=\"http://items.test/E_W0|F_W0" },
    };
    for (const Case& c : cases) {
        // The base is the same in every case, so which links count depends only on the page.
        const QList<FoundItem> found = walkResultPage(c.page, kItemBase, c.agentItemCount);
        EXPECT_EQ(numbers(found), QString::fromLatin1(c.numbers)) << c.what;
        EXPECT_EQ(titles(found), QString::fromLatin1(c.titles)) << c.what;
    }
}

// Ten MiB of filler follows one good link: either with no further link, or with a title that never
// meets an item marker, or with a number that never meets a category marker. In each case only
// item 1 is kept.
TEST(ResultWalk, TenMegabytesOfMarkupEndTheWalkWithTheItemsFoundBefore)
{
    const QString filler(10 * 1024 * 1024, QLatin1Char('x'));
    struct Case {
        const char* what;
        QString page;
        const char* numbers;
    };
    const Case cases[] = {
        { "filler without links", page(link(QStringLiteral("1")) + filler), "1" },
        { "a title running through the filler to no item marker",
            page(link(QStringLiteral("1")) + QStringLiteral("<a href=\"http://items.test/") + filler), "1" },
        { "a number running through the filler to no category marker",
            page(link(QStringLiteral("1")) + QStringLiteral("<a href=\"http://items.test/T_W0QQitemZ") + filler), "1" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbers(walkResultPage(c.page, kItemBase, 30)), QString::fromLatin1(c.numbers)) << c.what;
}

TEST(ResultWalk, AnchorMarkerIsTheItemBaseInLowerCase)
{
    // The marker is the exact anchor opening for the base, lower-cased, with the port kept and a
    // slash appended.
    EXPECT_EQ(itemAnchorMarker(QStringLiteral("HTTP://CGI.Example.COM:8080")),
        QStringLiteral("<a href=\"http://cgi.example.com:8080/"));
}

// The scheme is not compared: http and https links on the same host both count, in any letter
// case. Another scheme such as ftp, or a longer host name, does not count, and with the longer
// host as base only its own link counts.
TEST(ResultWalk, ItemLinksCountInEitherWebSchemeButNotOnOtherHosts)
{
    const QString page = QStringLiteral("<html><body><a href=\"http://items.test/A_W0QQitemZ1QQcategoryZ5\">a</a>"
                                        " <a href=\"https://items.test/B_W0QQitemZ2QQcategoryZ5\">b</a>"
                                        " <a href=\"https://items.test.evil/C_W0QQitemZ3QQcategoryZ5\">c</a>"
                                        " <a href=\"ftp://items.test/D_W0QQitemZ4QQcategoryZ5\">d</a>"
                                        " <a href=\"HTTP://ITEMS.TEST/E_W0QQitemZ5QQcategoryZ5\">e</a></body></html>");
    const struct {
        const char* base;
        const char* numbers;
    } cases[] = {
        { "https://items.test", "1,2,5" },
        { "http://items.test", "1,2,5" },
        { "HTTPS://Items.Test", "1,2,5" },
        { "https://items.test.evil", "3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(walkResultPage(page, QString::fromLatin1(c.base), 30)), QString::fromLatin1(c.numbers))
            << c.base;
}

// firstOfEachItem keeps the first entry for each exact number text: " 8", with its leading blank,
// is a different item from "8", and a later title never replaces the first one.
TEST(ResultWalk, FirstOfEachItemKeepsPageOrderAndTheFirstTitle)
{
    const QList<FoundItem> found = {
        { QStringLiteral("7"), QStringLiteral("Picture") },
        { QStringLiteral("8"), QStringLiteral("Clock") },
        { QStringLiteral("7"), QStringLiteral("Vase") },
        { QStringLiteral(" 8"), QStringLiteral("Blank-Led") }, // another text: another item
        { QStringLiteral("8"), QStringLiteral("Clock-Again") },
    };
    EXPECT_EQ(firstOfEachItem(found), (QList<FoundItem> { found.at(0), found.at(1), found.at(3) }));
    EXPECT_TRUE(firstOfEachItem({}).isEmpty());
}

// Runs harvestSearchResults against a loopback server. Lifecycle is reset before and after every
// test, the server must already be listening, and each page wait is bounded by the 2000 ms
// timeout.
class Harvest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        ASSERT_TRUE(server.isListening());
        transfer.setTimeoutMs(2000);
    }
    void TearDown() override { Lifecycle::resetForTests(); }

    // Adds like the watch list: an item number already added is refused.
    QList<FoundItem> run(float agentItemCount)
    {
        // calls records every add as number, title and price joined by bars. added keeps only the
        // numbers not already in listed, as the watch list refuses duplicates.
        return harvest(server.url(QStringLiteral("/search")), agentItemCount,
            [this](const QString& number, const QString& title, const QString& price) {
                calls << (number + QLatin1Char('|') + title + QLatin1Char('|') + price);
                if (!listed.contains(number)) {
                    listed.insert(number);
                    added << number;
                }
            });
    }

    // One harvest, waited for.
    QList<FoundItem> harvest(const QString& url, float agentItemCount, const AddFoundItem& add)
    {
        // The result arrives through a callback, so the optional tells "not finished yet" apart
        // from an empty result; value_or gives an empty list if the wait ran out.
        std::optional<QList<FoundItem>> found;
        harvestSearchResults(
            transfer, url, kItemBase, agentItemCount, add, [&found](const QList<FoundItem>& items) { found = items; });
        EXPECT_TRUE(test::waitUntil([&found] { return found.has_value(); }, 20));
        return found.value_or(QList<FoundItem>());
    }

    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer transfer { session };
    QStringList calls;
    QStringList added;
    QSet<QString> listed;
};

// One request is made, and the add callback gets each link's title and an empty price, one call
// per link in page order; the trailing bar shows the empty price.
TEST_F(Harvest, EachItemLinkIsAddedInPageOrderWithAnEmptyPrice)
{
    server.route("/search",
        HttpResponse::page(
            page(link(QStringLiteral("31"), QStringLiteral("Clock")) + link(QStringLiteral("32"))).toLatin1()));
    const QList<FoundItem> found = run(5);
    EXPECT_EQ(server.hits("/search"), 1);
    EXPECT_EQ(numbers(found), QStringLiteral("31,32"));
    EXPECT_EQ(calls, (QStringList { QStringLiteral("31|Clock_W0|"), QStringLiteral("32|Blue-Vase_W0|") }));
}

// Eight items linked twice make sixteen links. A count of 5 reads 10 of them, so all 10 reach the
// add callback, but only items 1 to 5 are new.
TEST_F(Harvest, ItemsLinkedTwiceAddAtMostTheCount)
{
    QString body;
    for (int item = 1; item <= 8; ++item)
        body += link(QString::number(item)) + link(QString::number(item));
    server.route("/search", HttpResponse::page(page(body).toLatin1()));
    run(5);
    EXPECT_EQ(calls.size(), 10);
    EXPECT_EQ(added,
        (QStringList {
            QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5") }));
}

// A count of 0 still downloads the page once but calls add for none of its links.
TEST_F(Harvest, CountZeroStillAsksForThePageButAddsNothing)
{
    server.route("/search", HttpResponse::page(page(link(QStringLiteral("1"))).toLatin1()));
    run(0);
    EXPECT_EQ(server.hits("/search"), 1);
    EXPECT_TRUE(calls.isEmpty());
}

// A reset mid-page, an empty page and a page with no item links all end with an empty result, no
// adds, and the transfer no longer busy. The cut-short page does hold a whole link, so a body that
// broke off is not walked.
TEST_F(Harvest, PagesThatFailOrHoldNothingAddNothing)
{
    struct Case {
        const char* what;
        HttpResponse response;
    };
    HttpResponse cutShort
        = HttpResponse::resetMidBody(page(link(QStringLiteral("1")) + QString(4096, QLatin1Char(' '))).toLatin1());
    const Case cases[] = {
        { "connection drops mid-page", cutShort },
        { "empty page", HttpResponse::page(QByteArray()) },
        { "no item links", HttpResponse::page(page(QStringLiteral("<p>No items match</p>")).toLatin1()) },
    };
    for (const Case& c : cases) {
        server.route("/search", c.response);
        calls.clear();
        EXPECT_TRUE(run(5).isEmpty()) << c.what;
        EXPECT_TRUE(calls.isEmpty()) << c.what;
        EXPECT_FALSE(transfer.busy()) << c.what;
    }
}

TEST_F(Harvest, NothingListensAtTheSearchAddress)
{
    // Nothing is expected to listen on loopback port 9, so the connection fails and the harvest
    // still completes with an empty result.
    const QList<FoundItem> found = harvest(QStringLiteral("http://127.0.0.1:9/search"), 5,
        [this](const QString& number, const QString&, const QString&) { calls << number; });
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}

// A count of 30 would allow more links, but the third anchor never reaches an item marker within
// 10 MiB, so only 41 and 42 are added.
TEST_F(Harvest, TenMegabytePageKeepsTheItemsBeforeTheBrokenLink)
{
    const QByteArray body = page(link(QStringLiteral("41")) + link(QStringLiteral("42"))
        + QStringLiteral("<a href=\"http://items.test/") + QString(10 * 1024 * 1024, QLatin1Char('y')))
                                .toLatin1();
    server.route("/search", HttpResponse::page(body));
    run(30);
    EXPECT_EQ(added, (QStringList { QStringLiteral("41"), QStringLiteral("42") }));
}

// The route hangs and the timeout is 600 ms, so the harvest ends empty. The 20 ms timer must have
// ticked during the wait, which shows events kept being handled.
TEST_F(Harvest, APageThatNeverArrivesEndsAtTheTimeOutWhileEventsKeepFlowing)
{
    server.route("/search", HttpResponse::hang());
    transfer.setTimeoutMs(600);
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(20);
    EXPECT_TRUE(run(5).isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_GT(ticks, 0) << "timers stopped while the page was awaited";
}

// harvestSearchResults returns at once, with the transfer busy and no result yet. Cancelling after
// the server has seen the request still delivers the completion callback, with an empty list and
// no adds.
TEST_F(Harvest, TheHarvestReturnsWhileThePageIsOnItsWay)
{
    server.route("/search", HttpResponse::hang());
    std::optional<QList<FoundItem>> found;
    harvestSearchResults(
        transfer, server.url(QStringLiteral("/search")), kItemBase, 5,
        [this](const QString& number, const QString&, const QString&) { calls << number; },
        [&found](const QList<FoundItem>& items) { found = items; });
    EXPECT_TRUE(transfer.busy());
    EXPECT_FALSE(found.has_value());
    ASSERT_TRUE(test::waitUntil([this] { return server.hits("/search") == 1; }, 10));
    transfer.cancel();
    ASSERT_TRUE(test::waitUntil([&found] { return found.has_value(); }, 10));
    EXPECT_TRUE(found->isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}
