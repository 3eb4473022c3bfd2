#pragma once
// The search agent: one download of a search result page, a walk over its
// links to item pages, and every (item number, title) found added to the
// watch list through the one add operation.
#include "site/ResultPage.h"

#include <QList>
#include <QString>
#include <functional>

namespace quillet {

class HttpTransfer;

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
