#include "watchlist/RowColour.h"

#include "common/DateText.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/WatchListModel.h"

#include <QHash>

namespace quillet {

namespace {

// Reading a locale date costs tens of microseconds and the colouring timer reads
// every row's end time each tick; the texts rarely change, so keep the readings.
std::optional<QDateTime> readEndtime(const QString& text, const QLocale& locale)
{
    thread_local QString cachedLocale;
    thread_local QHash<QString, std::optional<QDateTime>> cache;
    const QString localeName = locale.name();
    if (localeName != cachedLocale || cache.size() > 4096) {
        cache.clear();
        cachedLocale = localeName;
    }
    const auto found = cache.constFind(text);
    if (found != cache.constEnd())
        return *found;
    const auto when = DateText::fromCellText(text, locale);
    cache.insert(text, when);
    return when;
}

bool surelyAfter(const QDateTime& when, const QDateTime& end)
{
    return when > end.addMSecs(kEndMarginMs);
}

} // namespace

QString rowColour(const QString& endtimeCell, const QString& highBidder, const QString& userName,
    const QDateTime& siteNow, const std::optional<QDateTime>& lastRead, const QLocale& locale)
{
    const auto end = readEndtime(endtimeCell, locale);
    const bool ended = end && siteNow > *end;
    // Without a user name nobody is "the user": an empty high bidder must not read as a win.
    const bool mine = !userName.isEmpty() && highBidder == userName;
    const bool readAfterEnd = end && lastRead && surelyAfter(*lastRead, *end);
    quint32 colour = RowColor::kWhite;
    if (mine)
        colour = ended && readAfterEnd ? RowColor::kGreen : RowColor::kCyan;
    else if (ended)
        colour = RowColor::kRed;
    return QString::number(colour);
}

void colourAll(WatchListModel& model, const QString& userName, const QDateTime& siteNow, const ReadTimes& reads,
    const QLocale& locale)
{
    const int count = model.rowCount();
    for (int i = 1; i <= count; ++i) {
        model.setCell(i, Column::Color,
            rowColour(model.cell(i, Column::EndTime), model.cell(i, Column::HighBidder), userName, siteNow,
                reads.lastRead(model.cell(i, Column::Item)), locale));
    }
}

bool finalReadMissing(const QString& endtimeCell, const QDateTime& siteNow, const std::optional<QDateTime>& lastRead,
    const QLocale& locale)
{
    const auto end = readEndtime(endtimeCell, locale);
    return end && surelyAfter(siteNow, *end) && !(lastRead && surelyAfter(*lastRead, *end));
}

} // namespace quillet
