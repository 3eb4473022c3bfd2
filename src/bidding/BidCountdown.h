#pragma once
// When a snipe's confirmation is sent: a fixed time after the placement
// began, less the snipe's lateness, on the monotonic clock to the
// millisecond (a wall-clock step during the countdown cannot move the bid).
// Also the countdown number shown every half second while it waits.
#include "common/Clock.h"

#include <QString>

namespace quillet {

class BidCountdown final {
public:
    // The confirmation goes this long after the placement began (less the lateness).
    static constexpr qint64 kBidAfterMs = 118'000;
    // The status line is refreshed this often while waiting.
    static constexpr qint64 kTextIntervalMs = 500;
    // Lateness outside this range would move the bid off its moment.
    static constexpr float kMaxLateSeconds = 30;

    // Starts counting now.
    BidCountdown(const Clock& clock, float lateSeconds);

    float lateSeconds() const { return m_lateSeconds; }
    qint64 startMs() const { return m_startMs; }
    // The moment of the confirmation on the monotonic clock.
    qint64 bidMomentMs() const { return m_bidMomentMs; }
    // What is left until the moment; zero or less once it has come.
    qint64 msUntilBid() const;
    bool due() const { return msUntilBid() <= 0; }
    // The next sleep: half a second, or exactly what is left when less.
    qint64 nextSleepMs() const;
    // 118 − whole seconds since the start − lateness.
    float secondsShown() const;
    // " Counting Down: " followed by secondsShown() in plain decimal text.
    QString statusText() const;

    static const QString kCountingDown;

private:
    const Clock& m_clock;
    float m_lateSeconds;
    qint64 m_startMs;
    qint64 m_bidMomentMs;
};

// A number as plain decimal text: 87, 86.5, 0.25 (no exponent, no trailing zeros).
QString plainNumberText(float value);

} // namespace quillet
