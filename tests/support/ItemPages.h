#pragma once
// Item pages in the site's layout for tests that serve their own.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace quillet::test {

// A page with a price, two bids, the high bidder, a day left and the end date.
QByteArray itemPage(const QDateTime& end, const QString& highBidder);

} // namespace quillet::test
