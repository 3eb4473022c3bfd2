// The search address: codes from the shown texts and the pieces in their order.
#include "search/SearchQuery.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// kStart is the fixed prefix every address is expected to begin with, ending just before the query
// value.
const QString kBase = QStringLiteral("http://search.test:8080");
const QString kStart = kBase + QStringLiteral("/search/search.dll?MfcISAPICommand=GetResult&query=");

// The part after "&query=" for a form.
QString afterStart(const SearchForm& form)
{
    const QString url = searchAddress(kBase, form);
    // A missing prefix fails the test but does not stop it: the tail after the prefix length is
    // still returned.
    EXPECT_TRUE(url.startsWith(kStart)) << url.toStdString();
    return url.mid(kStart.size());
}

} // namespace

// An empty form still sends every key in the same order. The defaults visible here are
// search_option 1, country code 0, sacur 999 and st 0; every typed text is sent empty.
TEST(SearchAddress, EverythingLeftEmptyGivesEveryKeyWithItsDefault)
{
    EXPECT_EQ(afterStart(SearchForm {}),
        QStringLiteral("&query2=&search_option=1&exclude=&category0=&ebaytag1=ebayctry&ebaytag1code=0&sacur=999"
                       "&minPrice=&maxPrice=&SortProperty=&st=0"));
}

// The exclusion joins the title in query as +-%28chipped%29, while query2 keeps the plain title
// and exclude the plain words.
TEST(SearchAddress, TwoWordsAndAnExcludedWordFoldTheExclusionIntoTheQuery)
{
    SearchForm form;
    form.title = QStringLiteral("glass vase");
    form.excludedWords = QStringLiteral("chipped");
    EXPECT_EQ(afterStart(form),
        QStringLiteral("glass%20vase+-%28chipped%29&query2=glass%20vase&search_option=1&exclude=chipped&category0="
                       "&ebaytag1=ebayctry&ebaytag1code=0&sacur=999&minPrice=&maxPrice=&SortProperty=&st=0"));
}

// Each shown text reaches its own key as a code: Exact Phrase gives 3, Tickets and Travel 11730,
// Highest prices first MetaHighestPriceSort and picture preview st=2, while United Kingdom and
// Pound Sterling both give 3.
TEST(SearchAddress, EveryChoiceGoesToItsOwnKey)
{
    SearchForm form;
    form.title = QStringLiteral("lamp");
    form.searchOption = QStringLiteral("Exact Phrase");
    form.category = QStringLiteral("Tickets and Travel");
    form.sortBy = QStringLiteral("Highest prices first");
    form.country = QStringLiteral("United Kingdom");
    form.currency = QStringLiteral("Pound Sterling");
    form.minPrice = QStringLiteral("10.50");
    form.maxPrice = QStringLiteral("99");
    form.resultsView = QStringLiteral("Items with picture preview");
    EXPECT_EQ(afterStart(form),
        QStringLiteral("lamp&query2=lamp&search_option=3&exclude=&category0=11730&ebaytag1=ebayctry&ebaytag1code=3"
                       "&sacur=3&minPrice=10.50&maxPrice=99&SortProperty=MetaHighestPriceSort&st=2"));
}

// Typed &, =, ) and # are encoded, so a parser still finds a single sacur and a single st holding
// their defaults and no fragment. Each field decodes back to exactly what was typed, including a
// pound sign outside ASCII.
TEST(SearchAddress, TypedTextsCannotAddKeysOrEndTheAddress)
{
    SearchForm form;
    form.title = QStringLiteral("a&sacur=1#x");
    form.excludedWords = QStringLiteral("b) c");
    form.minPrice = QStringLiteral("1&st=2");
    form.maxPrice = QStringLiteral("\u00a35");
    // In StrictMode QUrl treats the address as invalid if it holds characters that may not appear
    // unencoded, so isValid also checks the encoding.
    const QUrl url(searchAddress(kBase, form), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_TRUE(url.fragment().isEmpty());
    const QUrlQuery query(url);
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("sacur")), QStringList { QStringLiteral("999") });
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("st")), QStringList { QStringLiteral("0") });
    EXPECT_EQ(query.queryItemValue(QStringLiteral("query2"), QUrl::FullyDecoded), form.title);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("exclude"), QUrl::FullyDecoded), form.excludedWords);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("minPrice"), QUrl::FullyDecoded), form.minPrice);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("maxPrice"), QUrl::FullyDecoded), form.maxPrice);
    // The excluded words' own bracket is encoded: only the fixed "%29" closes the clause.
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).contains(QStringLiteral("+-%28b%29%20c%29&query2=")));
}

// searchCodesFor gives a code only for an exact shown text; a different letter case, a trailing
// blank or a default entry leaves the default codes. All of these words gives 1, the same value as
// the default search option.
TEST(SearchCodes, ShownTextsGiveTheirCodesAndAnythingElseTheDefault)
{
    struct Case {
        const char* what;
        SearchForm form;
        SearchCodes expected;
    };
    // form and codes build a default value and apply one setter lambda, so each case states only
    // what differs from the defaults.
    auto form = [](auto set) {
        SearchForm f;
        set(f);
        return f;
    };
    auto codes = [](auto set) {
        SearchCodes c;
        set(c);
        return c;
    };
    const Case cases[] = {
        { "nothing chosen", {}, {} },
        { "Any currency is the default", form([](SearchForm& f) { f.currency = QStringLiteral("Any currency"); }), {} },
        { "Any Country is 0", form([](SearchForm& f) { f.country = QStringLiteral("Any Country"); }), {} },
        { "All Categories sends no code", form([](SearchForm& f) { f.category = QStringLiteral("All Categories"); }),
            {} },
        { "letter case counts", form([](SearchForm& f) {
             f.searchOption = QStringLiteral("any of these words");
             f.country = QStringLiteral("CANADA");
             f.sortBy = QStringLiteral("ending auctions first");
         }),
            {} },
        { "trailing blank counts", form([](SearchForm& f) { f.currency = QStringLiteral("U.S. Dollar "); }), {} },
        { "any of these words", form([](SearchForm& f) { f.searchOption = QStringLiteral("Any of these words"); }),
            codes([](SearchCodes& c) { c.searchOption = 2; }) },
        { "all of these words", form([](SearchForm& f) { f.searchOption = QStringLiteral("All of these words"); }),
            codes([](SearchCodes& c) { c.searchOption = 1; }) },
        { "collectables", form([](SearchForm& f) { f.category = QStringLiteral("Collectables"); }),
            codes([](SearchCodes& c) { c.category = 1; }) },
        { "everything else", form([](SearchForm& f) { f.category = QStringLiteral("Everything Else"); }),
            codes([](SearchCodes& c) { c.category = 99; }) },
        { "books", form([](SearchForm& f) { f.category = QStringLiteral("Books, Films, Music"); }),
            codes([](SearchCodes& c) { c.category = 266; }) },
        { "united states", form([](SearchForm& f) { f.country = QStringLiteral("United States"); }),
            codes([](SearchCodes& c) { c.country = 1; }) },
        { "canada", form([](SearchForm& f) { f.country = QStringLiteral("Canada"); }),
            codes([](SearchCodes& c) { c.country = 2; }) },
        { "canadian dollar", form([](SearchForm& f) { f.currency = QStringLiteral("Canadian Dollar"); }),
            codes([](SearchCodes& c) { c.currency = 2; }) },
        { "u.s. dollar", form([](SearchForm& f) { f.currency = QStringLiteral("U.S. Dollar"); }),
            codes([](SearchCodes& c) { c.currency = 1; }) },
        { "newly first", form([](SearchForm& f) { f.sortBy = QStringLiteral("Newly auctions first"); }),
            codes([](SearchCodes& c) { c.sortKey = QStringLiteral("MetaNewSort"); }) },
        { "lowest first", form([](SearchForm& f) { f.sortBy = QStringLiteral("Lowest prices first"); }),
            codes([](SearchCodes& c) { c.sortKey = QStringLiteral("MetaLowestPriceSort"); }) },
        { "ending first", form([](SearchForm& f) { f.sortBy = QStringLiteral("Ending auctions first"); }),
            codes([](SearchCodes& c) { c.sortKey = QStringLiteral("MetaEndSort"); }) },
        { "gallery only", form([](SearchForm& f) { f.resultsView = QStringLiteral("Items with gallery only"); }),
            codes([](SearchCodes& c) { c.view = 1; }) },
        { "all items", form([](SearchForm& f) { f.resultsView = QStringLiteral("All items"); }), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchCodesFor(c.form), c.expected) << c.what;
}

// For every entry of each offered list, picking it alone must change the codes from the
// all-default value, except the one default entry in each list. Every sort order changes them, so
// no sort order equals the default.
TEST(SearchCodes, EveryListEntryExceptTheDefaultsHasACode)
{
    // Each entry a user can pick must reach the site as something other than "no choice".
    auto changes = [](auto set) {
        SearchForm f;
        set(f);
        return !(searchCodesFor(f) == SearchCodes {});
    };
    for (const QString& text : SearchChoices::searchOptions())
        EXPECT_EQ(changes([&](SearchForm& f) { f.searchOption = text; }), text != QLatin1String("All of these words"))
            << text.toStdString();
    for (const QString& text : SearchChoices::categories())
        EXPECT_EQ(changes([&](SearchForm& f) { f.category = text; }), text != QLatin1String("All Categories"))
            << text.toStdString();
    for (const QString& text : SearchChoices::sortOrders())
        EXPECT_TRUE(changes([&](SearchForm& f) { f.sortBy = text; })) << text.toStdString();
    for (const QString& text : SearchChoices::countries())
        EXPECT_EQ(changes([&](SearchForm& f) { f.country = text; }), text != QLatin1String("Any Country"))
            << text.toStdString();
    for (const QString& text : SearchChoices::currencies())
        EXPECT_EQ(changes([&](SearchForm& f) { f.currency = text; }), text != QLatin1String("Any currency"))
            << text.toStdString();
    for (const QString& text : SearchChoices::resultsViews())
        EXPECT_EQ(changes([&](SearchForm& f) { f.resultsView = text; }), text != QLatin1String("All items"))
            << text.toStdString();
}

// Each category text must map to the code listed here, and All Categories to no code at all.
// categories() must offer exactly these texts in this order, so any new list entry needs its own
// row in this table.
TEST(SearchCodes, EveryCategoryReachesTheSiteWithItsPublishedCode)
{
    const struct {
        const char* shown;
        std::optional<int> code;
    } categories[] = {
        { "All Categories", std::nullopt },
        { "Antiques and Art", 353 },
        { "Automotive", 2190 },
        { "Books, Films, Music", 266 },
        { "Coins and Stamps", 866 },
        { "Collectables", 1 },
        { "Computers and Games", 160 },
        { "Dolls, Doll Houses", 237 },
        { "Jewellery, Gemstones", 281 },
        { "Photo and Electronics", 1047 },
        { "Pottery and Glass", 870 },
        { "Sports", 888 },
        { "Tickets and Travel", 11730 },
        { "Toys, Bean Bag Plush", 220 },
        { "Everything Else", 99 },
    };
    // Collects the texts in table order for the final comparison with the offered list.
    QStringList shown;
    for (const auto& c : categories) {
        SearchForm form;
        form.category = QString::fromUtf8(c.shown);
        // The code is optional: All Categories must give nullopt, matching the empty category0
        // value in the empty-form address.
        EXPECT_EQ(searchCodesFor(form).category, c.code) << c.shown;
        shown << form.category;
    }
    // The list offers exactly these, in this order.
    EXPECT_EQ(SearchChoices::categories(), shown);
}
