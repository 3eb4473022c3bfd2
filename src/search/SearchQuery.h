#pragma once
// A site search composed in the search window: the shown texts of its lists
// turned into the site's codes, and the one search address built from them.
#include <QString>
#include <QStringList>
#include <optional>

namespace quillet {

// What the search window shows when Search is pressed. A list without a
// choice gives an empty text.
struct SearchForm {
    QString title;
    QString searchOption;
    QString excludedWords;
    QString category;
    QString sortBy;
    QString country;
    QString currency;
    QString minPrice;
    QString maxPrice;
    QString resultsView;
};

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

// Exact, case-sensitive look-up of every list's shown text.
SearchCodes searchCodesFor(const SearchForm& form);

// The excluded words folded into the query as "-( ... )", brackets already
// encoded; empty when there are none. The words themselves are encoded.
QString exclusionClause(const QString& excludedWords);

// searchBase (scheme://host[:port]) + "/search/search.dll?MfcISAPICommand=GetResult&query=" and the
// form's keys in their fixed order. Every text typed by the user is percent-encoded.
QString searchAddress(const QString& searchBase, const SearchForm& form);

// The entries of the window's lists, in the order they are shown.
namespace SearchChoices {
QStringList searchOptions();
QStringList categories();
QStringList sortOrders();
QStringList countries();
QStringList currencies();
QStringList resultsViews();
} // namespace SearchChoices

} // namespace quillet
