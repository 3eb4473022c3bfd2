#include "search/SearchQuery.h"

#include "store/SiteAddresses.h"

namespace quillet {
namespace {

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
    for (const Row<Code>& row : table) {
        if (shown == QLatin1String(row.shown))
            return row.code;
    }
    return fallback;
}

QString number(int value)
{
    return QString::number(value);
}

} // namespace

SearchCodes searchCodesFor(const SearchForm& form)
{
    SearchCodes codes;
    codes.searchOption = lookUp(kSearchOptions, form.searchOption, codes.searchOption);
    codes.category = lookUp(kCategories, form.category, codes.category);
    codes.country = lookUp(kCountries, form.country, codes.country);
    codes.currency = lookUp(kCurrencies, form.currency, codes.currency);
    codes.sortKey = QString::fromLatin1(lookUp<const char*>(kSortOrders, form.sortBy, ""));
    codes.view = lookUp(kResultsViews, form.resultsView, codes.view);
    return codes;
}

QString exclusionClause(const QString& excludedWords)
{
    if (excludedWords.isEmpty())
        return {};
    return QStringLiteral("+-%28") + encodeQueryValue(excludedWords) + QStringLiteral("%29");
}

QString searchAddress(const QString& searchBase, const SearchForm& form)
{
    const SearchCodes codes = searchCodesFor(form);
    const QString title = encodeQueryValue(form.title);
    QString url = searchBase;
    url += QStringLiteral("/search/search.dll?MfcISAPICommand=GetResult&query=");
    url += title;
    url += exclusionClause(form.excludedWords);
    url += QStringLiteral("&query2=") + title;
    url += QStringLiteral("&search_option=") + number(codes.searchOption);
    url += QStringLiteral("&exclude=") + encodeQueryValue(form.excludedWords);
    url += QStringLiteral("&category0=") + (codes.category ? number(*codes.category) : QString());
    url += QStringLiteral("&ebaytag1=ebayctry&ebaytag1code=") + number(codes.country);
    url += QStringLiteral("&sacur=") + number(codes.currency);
    url += QStringLiteral("&minPrice=") + encodeQueryValue(form.minPrice);
    url += QStringLiteral("&maxPrice=") + encodeQueryValue(form.maxPrice);
    url += QStringLiteral("&SortProperty=") + codes.sortKey;
    url += QStringLiteral("&st=") + number(codes.view);
    return url;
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
