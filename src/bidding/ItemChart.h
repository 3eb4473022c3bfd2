#pragma once
// The item window's chart from the site's bid history and the bid journal:
// one step per bid the site lists, the user's maximum, and when the program
// bid, the moment its bid left and the moment the site recorded it.
#include "common/PriceChart.h"
#include "site/BidHistoryPage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace quillet {

// One line of the site's bid history, as the page reader gives it.
using HistoryBid = SiteBid;

namespace ItemChart {

// The program's last bid run on an item, as the journal tells it.
struct ProgramBid {
    QDateTime sentAt; // on the site's clock; invalid when no confirmation left
    QString amount;
};

// The last run on item in the journal at path; none when the program never
// bid on it (or the journal cannot be read).
std::optional<ProgramBid> lastProgramBid(const QString& journalPath, const QString& item);

// Steps at each counted bid's time (retracted bids, bids without an amount or
// a readable time are left out), in time order, the page's order kept between
// equal times. Times are wall-clock readings of the site's clock
// (DateText::wallClockMs), as is endMs, where the last step runs to.
// ownBidder names the user on the site: the first of their bids at or after
// the program's sending is the arrival.
PriceChart chartOf(const QList<HistoryBid>& bids, std::optional<qint64> maximumCents,
    const std::optional<ProgramBid>& programBid, const QString& ownBidder, std::optional<qint64> endMs = {});

} // namespace ItemChart

} // namespace quillet
