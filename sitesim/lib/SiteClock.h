#pragma once
// The site's clock: the local wall time plus a settable offset, kept as milliseconds of a
// zone-less wall clock (a site reading of 2007-01-15 10:30:05 is that instant "as if UTC").
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace quillet::sitesim {

class SiteClock final {
public:
    // localWallMs: the local wall time as zone-less milliseconds; the system clock when empty.
    explicit SiteClock(std::function<qint64()> localWallMs = {});

    qint64 nowMs() const;
    qint64 offsetSeconds() const { return offsetSeconds_.load(); }
    void setOffsetSeconds(qint64 seconds) { offsetSeconds_.store(seconds); }

    static qint64 systemLocalWallMs();

private:
    std::function<qint64()> localWallMs_;
    std::atomic<qint64> offsetSeconds_ { 0 };
};

} // namespace quillet::sitesim
