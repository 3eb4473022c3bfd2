// The site's search result address built from the terms and codes as given.
#include "site/SearchAddress.h"

#include <gtest/gtest.h>

using namespace quillet;

// The keys follow the base in a fixed order. The title is percent-encoded, so & becomes %26 and a
// space %20. The exclusion clause is appended to query, while query2 carries the title alone.
TEST(SearchResultsAddress, TermsAndCodesGoToTheirKeysInOrder)
{
    SearchTerms terms;
    terms.title = QStringLiteral("oak & pine");
    terms.excludedWords = QStringLiteral("worm");
    terms.minPrice = QStringLiteral("10.50");
    terms.maxPrice = QStringLiteral("99");
    terms.codes.searchOption = 3;
    terms.codes.category = 353;
    terms.codes.country = 3;
    terms.codes.currency = 3;
    terms.codes.sortKey = QStringLiteral("MetaEndSort");
    terms.codes.view = 1;
    EXPECT_EQ(searchResultsAddress(QStringLiteral("http://127.0.0.1:9"), terms),
        QStringLiteral("http://127.0.0.1:9/search/search.dll?MfcISAPICommand=GetResult&query=oak%20%26%20pine"
                       "+-%28worm%29&query2=oak%20%26%20pine&search_option=3&exclude=worm&category0=353"
                       "&ebaytag1=ebayctry&ebaytag1code=3&sacur=3&minPrice=10.50&maxPrice=99"
                       "&SortProperty=MetaEndSort&st=1"));
}

// Empty excluded words add nothing; any other words are encoded and wrapped between +-%28 and %29.
TEST(SearchResultsAddress, NoExcludedWordsGiveNoClause)
{
    EXPECT_EQ(exclusionClause(QString()), QString());
    EXPECT_EQ(exclusionClause(QStringLiteral("a b")), QStringLiteral("+-%28a%20b%29"));
}
