#include "search/ResultHarvester.h"

#include "common/Blanks.h"
#include "common/LowerCase.h"
#include "retrieval/HttpTransfer.h"

#include <QSet>

namespace quillet {
namespace {

const QString kItemMarker = QStringLiteral("qqitemz");
const QString kCategoryMarker = QStringLiteral("qqcategory");

} // namespace

QString itemAnchorMarker(const QString& itemBase)
{
    return lowerKeepingPositions(QStringLiteral("<a href=\"") + itemBase + QLatin1Char('/'));
}

QList<FoundItem> walkResultPage(const QString& page, const QString& itemBase, float agentItemCount)
{
    QList<FoundItem> found;
    const QString anchorMarker = itemAnchorMarker(itemBase);
    // Positions found in the lower-case copy address the same characters in the page.
    const QString lower = lowerKeepingPositions(page);
    const float rounds = 2.0f * agentItemCount;
    qsizetype from = 0;
    for (qint64 round = 0; static_cast<double>(round) < static_cast<double>(rounds); ++round) {
        const qsizetype anchor = lower.indexOf(anchorMarker, from);
        if (anchor < 0)
            break;
        const qsizetype titleStart = anchor + anchorMarker.size();
        const qsizetype itemMarker = lower.indexOf(kItemMarker, titleStart);
        if (itemMarker < 0)
            break;
        const qsizetype numberStart = itemMarker + kItemMarker.size();
        const qsizetype categoryMarker = lower.indexOf(kCategoryMarker, numberStart);
        if (categoryMarker < 0)
            break;
        found.append({ collapseBlanks(page.mid(numberStart, categoryMarker - numberStart)),
            collapseBlanks(page.mid(titleStart, itemMarker - titleStart)) });
        from = categoryMarker;
    }
    return found;
}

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
