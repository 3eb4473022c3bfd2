/*
 * Supplies the real clock: wall time from Qt's current local date-time, and monotonic milliseconds
 * counted from when the shared instance is first built by system().
 */
#include "common/Clock.h"

#include <QElapsedTimer>

namespace quillet {
namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

} // namespace

const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace quillet
