/*
 * Colours rows from their end, the high bidder and the last read. A row is white while open and
 * red once ended. The user's rows are cyan, and turn green only when the auction has ended and a
 * read came after its end plus kEndMarginMs. colourAll applies the rule to every row and returns
 * the earliest site time at which a colour may change; finalReadMissing tells the pending logic
 * which ended rows still need that read.
 */
#include "watchlist/RowColour.h"

#include "common/DateText.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/WatchListModel.h"

#include <algorithm>

namespace quillet {

namespace {

bool isUser(const QString& highBidder, const QString& userName)
{
    // Without a user name nobody is "the user": an empty high bidder must not read as a win.
    return !userName.isEmpty() && highBidder == userName;
}

bool readAfter(const std::optional<qint64>& end, const std::optional<QDateTime>& lastRead)
{
    return end && lastRead && DateText::wallClockMs(*lastRead) > *end + kEndMarginMs;
}

// lastRead is asked for only when it decides: for a row of the user's that has ended.
template <typename LastRead>
quint32 colourNumber(const std::optional<qint64>& end, bool mine, qint64 siteNowMs, const LastRead& lastRead)
{
    // A row with no readable end never counts as ended, so it stays white or cyan.
    const bool ended = end && siteNowMs > *end;
    if (mine)
        return ended && readAfter(end, lastRead()) ? RowColours::kGreen : RowColours::kCyan;
    return ended ? RowColours::kRed : RowColours::kWhite;
}

// The colour texts the rules give, made once: a tick compares them with every
// row's Color cell and writes only those that differ.
const QString& colourText(quint32 colour)
{
    // Function-local statics are built once and returned by reference; any unknown colour maps to
    // white.
    static const QString white = QString::number(RowColours::kWhite);
    static const QString red = QString::number(RowColours::kRed);
    static const QString cyan = QString::number(RowColours::kCyan);
    static const QString green = QString::number(RowColours::kGreen);
    switch (colour) {
    case RowColours::kRed:
        return red;
    case RowColours::kCyan:
        return cyan;
    case RowColours::kGreen:
        return green;
    default:
        return white;
    }
}

} // namespace

QString rowColour(const QString& endtimeCell, const QString& highBidder, const QString& userName,
    const QDateTime& siteNow, const std::optional<QDateTime>& lastRead, const QLocale& locale)
{
    const auto end = DateText::wallClockMsFromCellText(endtimeCell, locale);
    return colourText(
        colourNumber(end, isUser(highBidder, userName), DateText::wallClockMs(siteNow), [&] { return lastRead; }));
}

std::optional<qint64> colourAll(WatchListModel& model, const QString& userName, const QDateTime& siteNow,
    const ReadTimes& reads, const QLocale& locale)
{
    const qint64 now = DateText::wallClockMs(siteNow);
    const int count = model.rowCount();
    std::optional<qint64> next;
    const auto nextAt = [&next](qint64 at) { next = next ? std::min(*next, at) : at; };
    for (int i = 1; i <= count; ++i) {
        const WatchRow& row = model.row(i);
        const std::optional<qint64> end = model.endReading(i, locale);
        const bool mine = isUser(row.textCell(Column::HighBidder), userName);
        const quint32 colour = colourNumber(end, mine, now, [&] { return reads.lastRead(row.item()); });
        model.setColour(i, colour);
        // Example: now 1000 and end 5000 give 5001, the first millisecond at which the row reads
        // as ended.
        if (end && now <= *end)
            nextAt(*end + 1);
        else if (colour == RowColours::kCyan && end)
            nextAt(now);
    }
    // Empty when no row can change colour by time alone.
    return next;
}

bool finalReadMissing(
    const std::optional<qint64>& endWallClockMs, const QDateTime& siteNow, const std::optional<QDateTime>& lastRead)
{
    // The read must come after the end plus the margin, and the site clock must itself be past
    // that point.
    return endWallClockMs && DateText::wallClockMs(siteNow) > *endWallClockMs + kEndMarginMs
        && !readAfter(endWallClockMs, lastRead);
}

bool finalReadMissing(const QString& endtimeCell, const QDateTime& siteNow, const std::optional<QDateTime>& lastRead,
    const QLocale& locale)
{
    return finalReadMissing(DateText::wallClockMsFromCellText(endtimeCell, locale), siteNow, lastRead);
}

} // namespace quillet
