/*
 * Gives site time as local wall milliseconds, injected or taken from the system, plus an offset in
 * seconds. The offset is atomic, so reading or setting it needs no lock.
 */
#include "SiteClock.h"

#include <QDateTime>

namespace quillet::sitesim {

SiteClock::SiteClock(std::function<qint64()> localWallMs)
    : localWallMs_(localWallMs ? std::move(localWallMs) : &SiteClock::systemLocalWallMs)
{
}

qint64 SiteClock::nowMs() const
{
    return localWallMs_() + offsetSeconds_.load() * 1000;
}

qint64 SiteClock::systemLocalWallMs()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Adding the UTC offset stores the local reading as if it were UTC: 10:30 local becomes 10:30
    // in these milliseconds.
    return now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1000;
}

} // namespace quillet::sitesim
