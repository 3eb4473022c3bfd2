#pragma once
// The background colour of a row, from its end time, its high bidder and the
// site's clock.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace quillet {

class ReadTimes;
class WatchListModel;

// The site clock is known to about a tenth of a second: a page asked for
// within this much after the end may still show the auction running.
constexpr qint64 kEndMarginMs = 200;

// White while running, red once ended (site now later than the end time); cyan
// while the user is the high bidder, green once such an auction has ended and
// its page was read after the end (lastRead: site time the last successful
// read was asked for): a rival may have outbid the user after an earlier read.
// "After the end" leaves kEndMarginMs for the site clock's uncertainty.
// The high bidder must equal userName exactly; an empty userName never
// matches. An EndTime that is not a date ("?", "(Info not found)", empty)
// counts as not ended. Gives the colour number as text.
QString rowColour(const QString& endtimeCell, const QString& highBidder, const QString& userName,
    const QDateTime& siteNow, const std::optional<QDateTime>& lastRead, const QLocale& locale = QLocale());

// Applies rowColour to every row's Color cell, from each row's kept end-time
// reading (WatchListModel::endReading); only cells whose colour changes are
// written. siteNow: local now plus the site offset, taken by the caller.
// Gives the earliest site time (wall-clock ms) at which a row's colour can
// change with the time alone, none when no row's can; a row of the user's
// that has ended and waits for its final read gives siteNow: its colour
// follows the reads.
std::optional<qint64> colourAll(WatchListModel& model, const QString& userName, const QDateTime& siteNow,
    const ReadTimes& reads, const QLocale& locale = QLocale());

// The row's EndTime has passed in site time (by kEndMarginMs) and no read was
// asked for after it: its final page is still to be read.
bool finalReadMissing(const QString& endtimeCell, const QDateTime& siteNow, const std::optional<QDateTime>& lastRead,
    const QLocale& locale = QLocale());
// The same from an end already read (DateText::wallClockMs).
bool finalReadMissing(
    const std::optional<qint64>& endWallClockMs, const QDateTime& siteNow, const std::optional<QDateTime>& lastRead);

} // namespace quillet
