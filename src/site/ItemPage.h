#pragma once
// Cuts the auction data out of an item page's text by marker words.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace quillet {

// The six texts taken from an item page; every field is always set.
struct ItemPageFields {
    QString title; // 1
    QString bids; // 2
    QString price; // 3
    QString timeLeft; // 4
    QString endDate; // 5, as printed, without the zone word
    QString highBidder; // 6

    bool operator==(const ItemPageFields&) const = default;
};

// An item page read into what the update cycle writes: its fields, its end
// date and whether it is the site's sign-in page.
struct ParsedItemPage {
    ItemPageFields fields;
    std::optional<QDateTime> end; // the end date read, none when it cannot be
    bool asksForSignIn = false; // the site's sign-in page marker anywhere, letter case counting
};

// page: the body as delivered by the transfer component (Windows-1252, one char per byte).
ItemPageFields parseItemPage(const QString& page);
// body: the page as downloaded (Windows-1252).
ParsedItemPage parseItemPageBody(const QByteArray& body);
// Drops every stretch from '<' to the next '>' (an unclosed '<' drops the rest).
QString stripTags(const QString& text);

} // namespace quillet
