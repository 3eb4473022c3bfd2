#pragma once
// Cuts the auction data out of an item page's text by marker words.
#include <QString>

namespace quillet {

// The six texts taken from an item page; every field is always set.
struct ItemPageFields {
    QString title;      // 1
    QString bids;       // 2
    QString price;      // 3
    QString timeLeft;   // 4
    QString endDate;    // 5, as printed, without the zone word
    QString highBidder; // 6

    bool operator==(const ItemPageFields&) const = default;
};

// page: the body as delivered by the transfer component (Windows-1252, one char per byte).
ItemPageFields parseItemPage(const QString& page);
// Drops every stretch from '<' to the next '>' (an unclosed '<' drops the rest).
QString stripTags(const QString& text);

} // namespace quillet
