/*
 * Saves the list through the write hook. A failure marks the list unsaved, keeps the reason and
 * arms a single-shot timer that tries again once kRetryMs have passed on the given clock since the
 * last try. A failure is told once until a save lands, which then reports the trouble over.
 */
#include "watchlist/ListSaver.h"

#include "common/Clock.h"

namespace quillet {

ListSaver::ListSaver(const Clock& clock, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_hooks(std::move(hooks))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ListSaver::retryIfDue);
}

bool ListSaver::save()
{
    m_lastTryMs = m_clock.monotonicMs();
    QString why;
    // An empty write hook counts as a failed save with an empty reason.
    if (m_hooks.write && m_hooks.write(&why)) {
        m_timer.stop();
        const bool wasTold = m_told;
        m_unsaved = false;
        m_told = false;
        m_reason.clear();
        if (wasTold && m_hooks.troubleOver)
            m_hooks.troubleOver();
        return true;
    }
    m_unsaved = true;
    m_reason = why;
    if (!m_told) {
        m_told = true;
        if (m_hooks.tellFailure)
            m_hooks.tellFailure(why);
    }
    armTimer();
    return false;
}

void ListSaver::retryIfDue()
{
    if (!m_unsaved)
        return;
    if (m_clock.monotonicMs() - m_lastTryMs >= kRetryMs)
        save();
    else
        armTimer();
}

// The timer only wakes the check; the clock decides.
void ListSaver::armTimer()
{
    // Past the deadline the bound gives 1 ms, so the check runs at once.
    const qint64 left = kRetryMs - (m_clock.monotonicMs() - m_lastTryMs);
    m_timer.start(static_cast<int>(qBound<qint64>(1, left, kRetryMs)));
}

} // namespace quillet
