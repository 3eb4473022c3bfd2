#pragma once
// Narrows the site clock's offset from reads of a time page that shows whole
// seconds. A read stamped at local time t (the middle of its round trip) that
// shows second s says the site's clock was in [s, s + 1 s) at t, so the
// offset (site minus local) lies in [s - t, s + 1 s - t). Successive reads are
// intersected: reads on either side of a change of the page's second pin the
// offset down to the time between them. Plain millisecond numbers only: the
// caller converts its clock readings.
#include <QtGlobal>

namespace quillet {

class OffsetRefinement final {
public:
    static constexpr qint64 kSecondMs = 1000;
    // Reads this far apart pin a second change down narrower than kTargetWidthMs.
    static constexpr int kReadSpacingMs = 120;
    static constexpr qint64 kTargetWidthMs = 200;
    static constexpr int kMaxReads = 12;

    explicit OffsetRefinement(int maxReads = kMaxReads)
        : m_maxReads(maxReads)
    {
    }

    // siteSecondMs: the page's reading, a whole second, in ms of the site's
    // wall clock; sentMs / receivedMs: the local wall clock in ms when the
    // request went out and when the answer was in (receivedMs >= sentMs).
    void addRead(qint64 siteSecondMs, qint64 sentMs, qint64 receivedMs);

    int reads() const { return m_reads; }
    bool hasReads() const { return m_reads > 0; }
    // Narrow enough, or no more reads allowed.
    bool done() const;
    // The offset lies in [lowMs, highMs); meaningful once hasReads().
    qint64 lowMs() const { return m_low; }
    qint64 highMs() const { return m_high; }
    qint64 widthMs() const { return m_high - m_low; }
    // The middle of the interval.
    qint64 offsetMs() const { return m_low + widthMs() / 2; }
    // Reads that met none of the interval before them (the site clock jumped,
    // or a page lied): the interval started again from that read.
    int restarts() const { return m_restarts; }

private:
    int m_maxReads;
    int m_reads = 0;
    int m_restarts = 0;
    qint64 m_low = 0;
    qint64 m_high = 0;
};

} // namespace quillet
