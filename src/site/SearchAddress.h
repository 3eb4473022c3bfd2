#pragma once
// The address of the site's search result page.
#include <QString>
#include <optional>

namespace quillet {

// The site's codes for a search; each starts at the value used when its list
// has no choice or shows a text that no table row names.
struct SearchCodes {
    int searchOption = 1;
    std::optional<int> category; // none: all categories
    int country = 0;
    int currency = 999;
    QString sortKey;
    int view = 0;

    bool operator==(const SearchCodes&) const = default;
};

// A search as the site takes it: the user's texts and the codes.
struct SearchTerms {
    QString title;
    QString excludedWords;
    QString minPrice;
    QString maxPrice;
    SearchCodes codes;
};

// The excluded words folded into the query as "-( ... )", brackets already
// encoded; empty when there are none. The words themselves are encoded.
QString exclusionClause(const QString& excludedWords);

// searchBase (scheme://host[:port]) + the result page's path and the keys in
// their fixed order. Every text typed by the user is percent-encoded.
QString searchResultsAddress(const QString& searchBase, const SearchTerms& terms);

} // namespace quillet
