#pragma once
// A clock the test moves by hand.
#include "common/Clock.h"

namespace quillet::test {

class FakeClock final : public Clock {
public:
    QDateTime localNow() const override { return m_start.addMSecs(m_ms); }
    qint64 monotonicMs() const override { return m_ms; }
    void advanceMs(qint64 ms) { m_ms += ms; }
    // The wall clock jumps; the monotonic clock does not.
    void stepWallClock(qint64 ms) { m_start = m_start.addMSecs(ms); }

private:
    QDateTime m_start { QDate(2007, 1, 15), QTime(12, 0, 0) };
    qint64 m_ms = 0;
};

} // namespace quillet::test
