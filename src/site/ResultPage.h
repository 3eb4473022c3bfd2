#pragma once
// Reads the site's search result page: the links to item pages on it.
#include <QList>
#include <QString>

namespace quillet {

struct FoundItem {
    QString number;
    QString title;

    bool operator==(const FoundItem&) const = default;
};

// `<a href="` followed by the item server's base address and one slash, in
// lower case: the opening of a link to an item page.
QString itemAnchorMarker(const QString& itemBase);

// Walks the page as received (one character per byte). Each link to the item
// server (its base in http or https) gives the text up to the next "qqitemz" as the title and the text
// from there up to the next "qqcategory" as the number, both with their blanks
// cleaned. At most 2 x agentItemCount links are examined; a link without the
// markers after it ends the walk, keeping what was found before it.
QList<FoundItem> walkResultPage(const QString& page, const QString& itemBase, float agentItemCount);

} // namespace quillet
