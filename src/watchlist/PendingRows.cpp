#include "watchlist/PendingRows.h"

#include "common/DateText.h"
#include "retrieval/RetrySchedule.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

int markFinalReadsPending(
    WatchListModel& model, const ReadTimes& reads, const QDateTime& siteNow, const QLocale& locale)
{
    const QString read = QString::fromLatin1(UpdateLetter::kRead);
    const qint64 now = DateText::wallClockMs(siteNow);
    int marked = 0;
    for (int i = 1; i <= model.rowCount(); ++i) {
        if (model.row(i)[Column::UpdateState] != read)
            continue;
        // Only a row that has ended needs its read time looked up.
        const auto end = model.endReading(i, locale);
        if (!end || now <= *end || !finalReadMissing(end, siteNow, reads.lastRead(model.row(i).item())))
            continue;
        model.setCell(i, Column::UpdateState, QString::fromLatin1(UpdateLetter::kPending));
        ++marked;
    }
    return marked;
}

int nextDueRow(const WatchListModel& model, const RetrySchedule& retries)
{
    const QString pending = QString::fromLatin1(UpdateLetter::kPending);
    for (int i = model.rowCount(); i >= 1; --i) {
        if (model.row(i)[Column::UpdateState] == pending && retries.due(model.row(i).item()))
            return i;
    }
    return 0;
}

} // namespace quillet
