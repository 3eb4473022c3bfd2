#pragma once
// Notices that the computer was suspended between two looks: the monotonic
// clock stands still during a suspend while the wall clock goes on, so after a
// resume the wall clock has moved further than the monotonic one. A wall clock
// set by hand or by time synchronisation counts too; either way the site's
// clock offset and the armed rows are worth a fresh look.
#include "common/Clock.h"

namespace quillet {

class ResumeWatch final {
public:
    // A jump larger than this is a resume; the usual drift between two ticks is far below.
    static constexpr qint64 kJumpMs = 5000;

    explicit ResumeWatch(const Clock& clock);

    // True when the wall clock has moved more than kJumpMs away from the
    // monotonic clock since the last look (or since construction).
    bool resumedSinceLastLook();

private:
    qint64 wallMs() const;

    const Clock& m_clock;
    qint64 m_lastWallMs;
    qint64 m_lastMonotonicMs;
};

} // namespace quillet
