#pragma once
// A site search composed in the search window: the shown texts of its lists
// turned into the site's codes, and the one search address built from them.
#include "site/SearchAddress.h"

#include <QString>
#include <QStringList>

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

// Exact, case-sensitive look-up of every list's shown text.
SearchCodes searchCodesFor(const SearchForm& form);

// The search result page's address on searchBase (scheme://host[:port]) for
// what the form shows.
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
