/*
 * Builds the search result page address by appending keys in a fixed order to the search base,
 * percent-encoding each text the user typed through encodeQueryValue.
 */
#include "site/SearchAddress.h"

#include "site/SiteAddresses.h"

namespace quillet {
namespace {

QString number(int value)
{
    return QString::number(value);
}

} // namespace

QString exclusionClause(const QString& excludedWords)
{
    // No excluded words gives an empty clause, so the query holds only the title.
    if (excludedWords.isEmpty())
        return {};
    // %28 and %29 are the encoded brackets and "+-" puts a minus before them, e.g. the words "red
    // blue" give "+-%28red%20blue%29".
    return QStringLiteral("+-%28") + encodeQueryValue(excludedWords) + QStringLiteral("%29");
}

QString searchResultsAddress(const QString& searchBase, const SearchTerms& terms)
{
    const SearchCodes& codes = terms.codes;
    const QString title = encodeQueryValue(terms.title);
    QString url = searchBase;
    url += QStringLiteral("/search/search.dll?MfcISAPICommand=GetResult&query=");
    url += title;
    url += exclusionClause(terms.excludedWords);
    url += QStringLiteral("&query2=") + title;
    url += QStringLiteral("&search_option=") + number(codes.searchOption);
    url += QStringLiteral("&exclude=") + encodeQueryValue(terms.excludedWords);
    // Without a category the key stays in the address with an empty value.
    url += QStringLiteral("&category0=") + (codes.category ? number(*codes.category) : QString());
    url += QStringLiteral("&ebaytag1=ebayctry&ebaytag1code=") + number(codes.country);
    url += QStringLiteral("&sacur=") + number(codes.currency);
    url += QStringLiteral("&minPrice=") + encodeQueryValue(terms.minPrice);
    url += QStringLiteral("&maxPrice=") + encodeQueryValue(terms.maxPrice);
    url += QStringLiteral("&SortProperty=") + codes.sortKey;
    url += QStringLiteral("&st=") + number(codes.view);
    return url;
}

} // namespace quillet
