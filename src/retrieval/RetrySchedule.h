#pragma once
// When a row whose read failed may be read again: after a pause that doubles
// with every failure in a row (2 s, 4 s, 8 s ...) up to a ceiling, so a page
// that keeps failing is asked for less and less often and the other rows get
// their turn. Rows are known by item number.
#include "common/Clock.h"

#include <QHash>
#include <QString>

namespace quillet {

class RetrySchedule final {
public:
    static constexpr qint64 kFirstPauseMs = 2'000;
    static constexpr qint64 kLongestPauseMs = 5 * 60'000;
    // The two-second tick asks; a tick that comes round a moment before the
    // pause is over still counts, so a 2 s pause is not stretched to 4 s.
    static constexpr qint64 kEarlyMs = 500;

    explicit RetrySchedule(const Clock& clock = Clock::system())
        : m_clock(&clock)
    {
    }
    void setClock(const Clock& clock) { m_clock = &clock; }

    // The pause never grows beyond ceilingMs (and never beyond five minutes).
    void setCeilingMs(qint64 ceilingMs) { m_ceilingMs = ceilingMs; }
    qint64 ceilingMs() const;

    void failed(const QString& item);
    void succeeded(const QString& item) { m_rows.remove(item); }

    // True unless the item failed and its pause has not run out yet (within kEarlyMs).
    bool due(const QString& item) const;
    int failures(const QString& item) const;
    // The pause after the item's latest failure; 0 when it has none.
    qint64 pauseMs(const QString& item) const;

    // The pause that follows the given number of failures in a row.
    static qint64 pauseAfter(int failures, qint64 ceilingMs);

private:
    struct Row {
        int failures = 0;
        qint64 dueAtMs = 0;
        qint64 pauseMs = 0;
    };
    const Clock* m_clock;
    qint64 m_ceilingMs = kLongestPauseMs;
    QHash<QString, Row> m_rows;
};

// The ceiling for an auto-update interval of `ticks` 30-second ticks.
qint64 retryCeilingForTicks(float ticks);

} // namespace quillet
