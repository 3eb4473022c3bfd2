#pragma once
// The search agent: one download of a search result page, a walk over its
// links to item pages, and every (item number, title) found added to the
// watch list through the one add operation.
#include <QList>
#include <QString>
#include <functional>

namespace quillet {

class HttpTransfer;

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

// The items an add of each found one in turn would put on an empty list: the
// first of each item number (exact text), in page order.
QList<FoundItem> firstOfEachItem(const QList<FoundItem>& found);

// Adds one found item to the watch list: number, title, price. Its result is not used.
using AddFoundItem = std::function<void(const QString& number, const QString& title, const QString& price)>;

// What a harvest handed to add, once it has ended.
using HarvestDone = std::function<void(const QList<FoundItem>& found)>;

// Starts downloading url on transfer (one request) and returns at once. When
// the page has come, walks it and hands each item to add with an empty price,
// in page order, then tells done. A failed download, an empty page or a
// program that is ending adds nothing.
void harvestSearchResults(HttpTransfer& transfer, const QString& url, const QString& itemBase, float agentItemCount,
    AddFoundItem add, HarvestDone done = {});

} // namespace quillet
