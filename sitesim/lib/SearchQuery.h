#pragma once
// The site search: reads the result page's query keys and picks the matching auctions.
#include "Auction.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quillet::sitesim {

struct SearchQuery {
    QStringList words; // from "query", without the bracketed exclusion
    QString phrase; // the same words as one text, for the exact-phrase option
    QStringList excluded; // from "-( ... )" in "query" and from "exclude"
    int option = 1; // 1 all words, 2 any word, 3 exact phrase
    std::optional<int> category;
    int country = 0; // 0 any
    int currency = 999; // 999 any
    std::optional<Cents> minPrice;
    std::optional<Cents> maxPrice;
    QString sort; // MetaEndSort (default), MetaNewSort, MetaLowestPriceSort, MetaHighestPriceSort
    int view = 0; // 0 all, 1 gallery only, 2 picture preview; 1 and 2 show items with a picture

    // value(key) gives the decoded value of a query key, or nothing when absent.
    static SearchQuery fromParams(const std::function<std::optional<QString>(const char*)>& value);
    // The running auctions that match, in the asked order.
    std::vector<const Auction*> select(const std::vector<const Auction*>& auctions, qint64 nowMs) const;
    bool matches(const Auction& auction) const;
};

} // namespace quillet::sitesim
