#include "search/ResultHarvester.h"

#include "common/Blanks.h"
#include "common/Lifecycle.h"
#include "common/LowerCase.h"
#include "retrieval/HttpTransfer.h"

#include <QSet>
#include <QStringList>

namespace quillet {
namespace {

const QString kItemMarker = QStringLiteral("qqitemz");
const QString kCategoryMarker = QStringLiteral("qqcategory");

// An item link in either web scheme names the same item server: the
// site's pages may still link over http while the item address is https.
QStringList anchorMarkers(const QString& itemBase)
{
    QStringList markers { itemAnchorMarker(itemBase) };
    if (itemBase.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        markers << itemAnchorMarker(QStringLiteral("http://") + itemBase.mid(8));
    else if (itemBase.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        markers << itemAnchorMarker(QStringLiteral("https://") + itemBase.mid(7));
    return markers;
}

} // namespace

QString itemAnchorMarker(const QString& itemBase)
{
    return lowerKeepingPositions(QStringLiteral("<a href=\"") + itemBase + QLatin1Char('/'));
}

QList<FoundItem> walkResultPage(const QString& page, const QString& itemBase, float agentItemCount)
{
    QList<FoundItem> found;
    const QStringList anchorMarkers = quillet::anchorMarkers(itemBase);
    // Positions found in the lower-case copy address the same characters in the page.
    const QString lower = lowerKeepingPositions(page);
    const float rounds = 2.0f * agentItemCount;
    qsizetype from = 0;
    for (qint64 round = 0; static_cast<double>(round) < static_cast<double>(rounds); ++round) {
        // The nearest link to the item server, in whichever scheme.
        qsizetype anchor = -1;
        qsizetype titleStart = -1;
        for (const QString& marker : anchorMarkers) {
            const qsizetype at = lower.indexOf(marker, from);
            if (at >= 0 && (anchor < 0 || at < anchor)) {
                anchor = at;
                titleStart = at + marker.size();
            }
        }
        if (anchor < 0)
            break;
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
            if (done)
                done(found);
        });
}

} // namespace quillet
