#pragma once
// A long watch list for the benchmarks that run the program: the same
// auctions in the store and on the simulated site.
#include <QByteArray>
#include <QString>

namespace quillet {
class SettingsStore;
}

namespace quillet::bench {

inline constexpr qint64 kFirstItem = 110100000001LL;

// count rows from kFirstItem on, ending a day from now and 97 s apart, every
// fourth one armed for a snipe; and a signed-in user, so that a shown window
// asks for no setup. Every site role points at siteBase (the vendor's too).
void storeLongList(SettingsStore& store, int count, const QString& siteBase);
// A simulator seed with the same auctions.
QByteArray longListSeed(int count);
// The path and query of an item page on the simulated site.
QString itemPagePath();

} // namespace quillet::bench
