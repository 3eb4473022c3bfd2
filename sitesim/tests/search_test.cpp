// Search results: the query keys the program sends, and item links a harvester can walk.
#include "support/SimTestServer.h"

#include "common/Blanks.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::sitesim::testing;

namespace {

// One harvested link: the item number and the title text in front of it.
struct Harvested {
    QString item;
    QString title;
};

// Walks the page as the search agent does: anchor on the item server, title up to "qqitemz",
// number up to "qqcategory".
std::vector<Harvested> harvest(const QString& page, const QString& itemBase)
{
    // Matching runs on a lower-case copy so link text of any case is found. The offsets then cut
    // from the original page so the text keeps its case.
    const QString lower = page.toLower();
    const QString anchor = QStringLiteral("<a href=\"") + itemBase.toLower() + QLatin1Char('/');
    std::vector<Harvested> out;
    qsizetype from = 0;
    while (true) {
        const qsizetype a = lower.indexOf(anchor, from);
        if (a < 0)
            break;
        const qsizetype start = a + anchor.size();
        const qsizetype q = lower.indexOf(QStringLiteral("qqitemz"), start);
        // 7 is the length of "qqitemz", so the search for "qqcategory" starts after it.
        const qsizetype c = q < 0 ? -1 : lower.indexOf(QStringLiteral("qqcategory"), q + 7);
        // A link missing either marker ends the walk, dropping that link and any after it.
        if (c < 0)
            break;
        // Given "/Brass-Vase_W0QQitemZ4QQcategoryZ870", the title is "Brass-Vase_W0" and the item
        // is "4".
        out.push_back({ collapseBlanks(page.mid(q + 7, c - q - 7)), collapseBlanks(page.mid(start, q - start)) });
        from = c;
    }
    return out;
}

// The address as the search window builds it; values already percent-encoded.
std::string searchTarget(const std::string& title, const std::string& excluded = {}, int option = 1,
    const std::string& category = {}, const std::string& sort = {}, const std::string& min = {},
    const std::string& max = {}, int view = 0)
{
    // An exclusion also joins the first query as "+-(" words ")", with the brackets already
    // encoded as %28 and %29.
    return "/search/search.dll?MfcISAPICommand=GetResult&query=" + title
        + (excluded.empty() ? std::string() : "+-%28" + excluded + "%29") + "&query2=" + title
        + "&search_option=" + std::to_string(option) + "&exclude=" + excluded + "&category0=" + category
        + "&ebaytag1=ebayctry&ebaytag1code=0&sacur=999&minPrice=" + min + "&maxPrice=" + max + "&SortProperty=" + sort
        + "&st=" + std::to_string(view);
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            const char* title;
            int category;
            const char* price;
            int endsIn;
            bool picture;
        } auctions[] = {
            { "Blue Glass Vase", 870, "12.00", 600, true }, // 1
            { "Green Glass Bowl", 870, "30.00", 300, false }, // 2
            { "Glass Marbles Lot", 1, "3.00", 900, true }, // 3
            { "Brass Vase", 870, "50.00", 1200, true }, // 4
            { "Blue Glass Vase Ended", 870, "8.00", -60, true } // 5, not listed
        };
        // Item numbers are kept as text in insertion order, so index i + 1 names the auction in
        // row i.
        for (const auto& a : auctions)
            items.push_back(QString::number(sim.addAuction({ { "title", a.title }, { "category", a.category },
                { "start_price", a.price }, { "ends_in_seconds", a.endsIn }, { "picture", a.picture } })));
    }

    // Item numbers (1-based auction indexes) in the order the page links them.
    std::vector<int> found(const std::string& target)
    {
        const Reply r = sim.get(target);
        EXPECT_EQ(r.status, 200) << target;
        std::vector<int> out;
        for (const Harvested& h : harvest(r.body, sim.base()))
            out.push_back(int(std::find(items.begin(), items.end(), h.item) - items.begin()) + 1);
        return out;
    }

    SimTestServer sim;
    std::vector<QString> items;
};

TEST_F(SearchTest, QueryKeysSelectAndOrder)
{
    using V = std::vector<int>;
    // Picture items are linked twice in a row (title, then picture); ending soonest first by default.
    EXPECT_EQ(found(searchTarget("glass")), (V { 2, 1, 1, 3, 3 }));
    // Option 1 wants all words, option 2 any word, option 3 the exact phrase in order. So "vase
    // marbles" finds nothing under option 1 but items 1, 3 and 4 under option 2.
    EXPECT_EQ(found(searchTarget("glass%20vase")), (V { 1, 1 }));
    EXPECT_EQ(found(searchTarget("GLASS", "bowl")), (V { 1, 1, 3, 3 }));
    EXPECT_EQ(found(searchTarget("glass", "bowl%20marbles")), (V { 1, 1 }));
    EXPECT_EQ(found(searchTarget("vase%20marbles", {}, 2)), (V { 1, 1, 3, 3, 4, 4 }));
    EXPECT_EQ(found(searchTarget("vase%20marbles")), V {});
    EXPECT_EQ(found(searchTarget("glass%20vase", {}, 3)), (V { 1, 1 }));
    EXPECT_EQ(found(searchTarget("vase%20glass", {}, 3)), V {});
    // Category 870 drops item 3. Item 2 has no picture, so it appears only once.
    EXPECT_EQ(found(searchTarget("glass", {}, 1, "870")), (V { 2, 1, 1 }));
    // An empty query with a category lists everything in it, highest price first: 50.00, 30.00,
    // 12.00.
    EXPECT_EQ(found(searchTarget("", {}, 1, "870", "MetaHighestPriceSort")), (V { 4, 4, 2, 1, 1 }));
    // The price bounds keep 12.00 and 30.00, listed lowest first.
    EXPECT_EQ(found(searchTarget("", {}, 1, {}, "MetaLowestPriceSort", "10", "40")), (V { 1, 1, 2 }));
    // With view 1, only the picture items 1 and 3 remain.
    EXPECT_EQ(found(searchTarget("glass", {}, 1, {}, {}, {}, {}, 1)), (V { 1, 1, 3, 3 }));
}

TEST_F(SearchTest, LinksCarryTitleNumberAndCategoryOnTheItemBase)
{
    const Reply r = sim.get(searchTarget("brass"));
    const auto links = harvest(r.body, sim.base());
    ASSERT_EQ(links.size(), 2u);
    // "brass" matches only item 4, and its picture gives it two links.
    EXPECT_EQ(links[0].item, items[3]);
    EXPECT_EQ(links[0].title, QStringLiteral("Brass-Vase_W0"));
    EXPECT_TRUE(r.body.contains(QStringLiteral("/Brass-Vase_W0QQitemZ%1QQcategoryZ870QQcmdZViewItem\"").arg(items[3])));

    {
        // The lock is held while the item server is changed, because the site state is guarded by
        // that mutex.
        std::lock_guard lock(sim.site().mutex);
        sim.site().itemBase = QStringLiteral("http://cgi.example.test");
    }
    const Reply moved = sim.get(searchTarget("brass"));
    EXPECT_EQ(harvest(moved.body, QStringLiteral("http://cgi.example.test")).size(), 2u);
    EXPECT_TRUE(harvest(moved.body, sim.base()).empty()); // no other link starts with the item server
}

} // namespace
