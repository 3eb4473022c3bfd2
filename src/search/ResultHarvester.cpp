#include "search/ResultHarvester.h"

#include "retrieval/HttpTransfer.h"

#include <QSet>

namespace quillet {

QList<FoundItem> firstOfEachItem(const QList<FoundItem>& found)
{
    QList<FoundItem> first;
    QSet<QString> seen;
    for (const FoundItem& item : found) {
        if (!seen.contains(item.number)) {
            seen.insert(item.number);
            first.append(item);
        }
    }
    return first;
}

QList<FoundItem> harvestSearchResults(
    HttpTransfer& transfer, const QString& url, const QString& itemBase, float agentItemCount, const AddFoundItem& add)
{
    const HttpTransfer::Result download = transfer.fetch(url);
    if (!download.ok || download.body.isEmpty())
        return {};
    const QList<FoundItem> found = walkResultPage(download.text(), itemBase, agentItemCount);
    for (const FoundItem& item : found)
        add(item.number, item.title, QString());
    return found;
}

} // namespace quillet
