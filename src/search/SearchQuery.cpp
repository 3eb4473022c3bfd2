/*
 * Turns the texts chosen in the search window's lists into the site's codes and builds the search
 * result address from them. Each list has a table pairing a shown text with a code, and lookUp
 * finds the code by exact text. The tables also supply the entries shown for three of the lists,
 * while countries, currencies and results views are listed in their own order.
 */
#include "search/SearchQuery.h"

namespace quillet {
namespace {

// One list entry: the text the window shows and the code sent to the site for it.
template <typename Code> struct Row {
    const char* shown;
    Code code;
};

constexpr Row<int> kSearchOptions[] = {
    { "All of these words", 1 },
    { "Any of these words", 2 },
    { "Exact Phrase", 3 },
};

// "All Categories" has no code: the key is sent empty.
constexpr Row<std::optional<int>> kCategories[] = {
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

// Sort rows carry a key text instead of a number.
constexpr Row<const char*> kSortOrders[] = {
    { "Ending auctions first", "MetaEndSort" },
    { "Newly auctions first", "MetaNewSort" },
    { "Lowest prices first", "MetaLowestPriceSort" },
    { "Highest prices first", "MetaHighestPriceSort" },
};

constexpr Row<int> kCountries[] = {
    { "Any Country", 0 },
    { "United States", 1 },
    { "Canada", 2 },
    { "United Kingdom", 3 },
};

constexpr Row<int> kCurrencies[] = {
    { "Any currency", 999 },
    { "U.S. Dollar", 1 },
    { "Canadian Dollar", 2 },
    { "Pound Sterling", 3 },
};

constexpr Row<int> kResultsViews[] = {
    { "All items", 0 },
    { "Items with gallery only", 1 },
    { "Items with picture preview", 2 },
};

// The code of the row whose shown text is exactly `shown`, else `fallback`.
template <typename Code, std::size_t N> Code lookUp(const Row<Code> (&table)[N], const QString& shown, Code fallback)
{
    // The first row with the exact, case-sensitive text wins; an empty text from a list without a
    // choice matches no row and gives the fallback.
    for (const Row<Code>& row : table) {
        if (shown == QLatin1String(row.shown))
            return row.code;
    }
    return fallback;
}

} // namespace

SearchCodes searchCodesFor(const SearchForm& form)
{
    SearchCodes codes;
    // Each fallback is the value SearchCodes starts with, so an unknown or unchosen text keeps
    // that default.
    codes.searchOption = lookUp(kSearchOptions, form.searchOption, codes.searchOption);
    codes.category = lookUp(kCategories, form.category, codes.category);
    codes.country = lookUp(kCountries, form.country, codes.country);
    codes.currency = lookUp(kCurrencies, form.currency, codes.currency);
    // The sort key falls back to an empty text.
    codes.sortKey = QString::fromLatin1(lookUp<const char*>(kSortOrders, form.sortBy, ""));
    codes.view = lookUp(kResultsViews, form.resultsView, codes.view);
    return codes;
}

QString searchAddress(const QString& searchBase, const SearchForm& form)
{
    // The free texts pass through as typed; only the list choices become codes.
    return searchResultsAddress(
        searchBase, { form.title, form.excludedWords, form.minPrice, form.maxPrice, searchCodesFor(form) });
}

namespace SearchChoices {
namespace {

QStringList texts(std::initializer_list<const char*> shown)
{
    QStringList list;
    for (const char* text : shown)
        list << QString::fromLatin1(text);
    return list;
}

// Shown texts in table order, so these lists match the look-up rows exactly.
template <typename Code, std::size_t N> QStringList shownTexts(const Row<Code> (&table)[N])
{
    QStringList list;
    for (const Row<Code>& row : table)
        list << QString::fromLatin1(row.shown);
    return list;
}

} // namespace

QStringList searchOptions()
{
    return shownTexts(kSearchOptions);
}

QStringList categories()
{
    return shownTexts(kCategories);
}

QStringList sortOrders()
{
    return shownTexts(kSortOrders);
}

// The lists below show their entries in another order than the code tables.
QStringList countries()
{
    // Each text here must equal a row of its code table exactly, or the look-up gives the default
    // code; the code comes from the text, never from the list position.
    return texts({ "Any Country", "Canada", "United Kingdom", "United States" });
}

QStringList currencies()
{
    return texts({ "Any currency", "U.S. Dollar", "Canadian Dollar", "Pound Sterling" });
}

QStringList resultsViews()
{
    return texts({ "All items", "Items with picture preview", "Items with gallery only" });
}

} // namespace SearchChoices

} // namespace quillet
