/*
 * Starts one download of a search result page and, when it arrives, walks it for items, hands each
 * to add with an empty price and then reports them to done.
 */
#include "search/ResultHarvester.h"

#include "common/Lifecycle.h"
#include "retrieval/HttpTransfer.h"

#include <QSet>

namespace quillet {

QList<FoundItem> firstOfEachItem(const QList<FoundItem>& found)
{
    QList<FoundItem> first;
    QSet<QString> seen;
    for (const FoundItem& item : found) {
        // Later entries with a number already seen are skipped, which keeps page order.
        if (!seen.contains(item.number)) {
            seen.insert(item.number);
            first.append(item);
        }
    }
    return first;
}

void harvestSearchResults(HttpTransfer& transfer, const QString& url, const QString& itemBase, float agentItemCount,
    AddFoundItem add, HarvestDone done)
{
    transfer.start(url,
        [itemBase, agentItemCount, add = std::move(add), done = std::move(done)](const HttpTransfer::Result& download) {
            QList<FoundItem> found;
            if (download.ok && !download.body.isEmpty() && !Lifecycle::ending())
                found = walkResultPage(download.text(), itemBase, agentItemCount);
            for (const FoundItem& item : found)
                add(item.number, item.title, QString());
            // done gets every found item, duplicates included, and runs on empty results too.
            if (done)
                done(found);
        });
}

} // namespace quillet
