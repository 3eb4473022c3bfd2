#pragma once
// The floor of the read benchmarks: the same pages fetched one after another
// by a bare loop over one keep-alive connection, with nothing done to them.
// The loop is plain blocking socket calls and a minimal HTTP/1.1 reader, so
// that the floor is the site's and the loopback's own pace, not an HTTP
// library's; the request asks for the page uncompressed, as the program does.
#include <QList>
#include <QUrl>

namespace quillet::bench {

// Fetches every address in turn (one request at a time, one connection to
// one http host) and gives the seconds it took, or a negative number when a
// page failed (not a 200 with a body), the connection broke, the addresses
// name more than one host, or the whole took over limitSeconds.
double fetchInTurn(const QList<QUrl>& pages, int limitSeconds = 600);

// The same pages through a bare QNetworkAccessManager, atOnce requests on
// their way at a time, each asking for the page uncompressed: what Qt's own
// HTTP stack allows, to tell the program's cost from the stack's. Seconds, or
// a negative number as above.
double fetchWithQt(const QList<QUrl>& pages, int atOnce, int limitSeconds = 600);

} // namespace quillet::bench
