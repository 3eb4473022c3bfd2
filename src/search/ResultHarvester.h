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

// Downloads url on transfer (one request), walks the page and hands each item
// to add with an empty price, in page order. A failed download or an empty
// page adds nothing. Returns what was handed to add.
QList<FoundItem> harvestSearchResults(
    HttpTransfer& transfer, const QString& url, const QString& itemBase, float agentItemCount, const AddFoundItem& add);

} // namespace quillet
