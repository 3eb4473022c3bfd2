#pragma once
// The floor of the read benchmarks: the same pages fetched one after another
// by a bare loop over one keep-alive connection, with nothing done to them.
#include <QList>
#include <QUrl>

namespace quillet::bench {

// Fetches every address in turn (one request at a time) and gives the seconds
// it took, or a negative number when a page failed or the whole took over
// limitSeconds.
double fetchInTurn(const QList<QUrl>& pages, int limitSeconds = 600);

} // namespace quillet::bench
