/*
 * Drives the watch list's colouring on a one-turn beat that rests several turns when nothing is
 * due. Each tick counts its turns towards the periodic clock measurement, recolours all rows only
 * when the list, the user or the time calls for it, and then picks how long to rest. Model signals
 * and clock offset changes wake it early, cutting a rest down to the turns already passed.
 */
#include "shell/ColourTick.h"

#include "clock/PeriodicResync.h"
#include "clock/SiteClock.h"
#include "common/Clock.h"
#include "common/DateText.h"
#include "common/ProgramState.h"
#include "watchlist/ItemUpdater.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"

#include <algorithm>
#include <utility>

namespace quillet {

ColourTick::ColourTick(WatchListModel& model, ProgramState& state, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_state(state)
{
    m_timer.setObjectName(QStringLiteral("Timer2"));
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &ColourTick::tick);
    m_timer.start();
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            // A new time-left text or a new shade changes no row's colour.
            const int ends = columnIndex(Column::Ends);
            const bool timeLeftOnly = from.column() == ends && to.column() == ends;
            const bool shadeOnly = roles.size() == 1 && roles.first() == Qt::BackgroundRole;
            if (!timeLeftOnly && !shadeOnly)
                listChanged();
            // A highlight lasts until the next turn.
            else if (shadeOnly && !m_colouring)
                wake();
        });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &ColourTick::listChanged);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &ColourTick::listChanged);
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, &ColourTick::listChanged);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ColourTick::listChanged);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, &ColourTick::listChanged);
}

void ColourTick::listChanged()
{
    // The pass's own colour changes need no second pass.
    if (!m_colouring) {
        m_listChanged = true;
        wake();
    }
}

void ColourTick::wake()
{
    // Nothing to shorten when the rest is already one turn or the timer has stopped.
    if (m_turnsOfNextTimeout <= 1 || !m_timer.isActive())
        return;
    // The turns that have passed while resting count; the next comes on the tick's own beat.
    const qint64 passed = m_sinceTick.isValid() ? m_sinceTick.elapsed() / kTickMs : 0;
    // Example: a five-turn rest woken after 2.3 turns gives passed 2, so three turns, and the
    // timer fires three turns after the last tick.
    m_turnsOfNextTimeout = static_cast<int>(std::min<qint64>(passed + 1, m_turnsOfNextTimeout));
    m_timer.start(static_cast<int>(std::max<qint64>(m_turnsOfNextTimeout * kTickMs - m_sinceTick.elapsed(), 0)));
}

int ColourTick::turnsToNextWork(qint64 nowMs) const
{
    // The turn that reaches the measurement's count must come.
    int turns = std::min(kMaxRestTicks, PeriodicResync::kTicks - m_state.resyncTickCount);
    if (m_model.rowCount() > 0) {
        if (m_listChanged || m_state.userName != m_lastUserName)
            return 1;
        if (m_nextChangeMs) {
            const qint64 untilChange = *m_nextChangeMs - nowMs;
            // Rounds up: 2500 ms to the next colour change, if a turn were 1000 ms, gives three
            // turns.
            turns = static_cast<int>(std::min<qint64>(turns, (untilChange + kTickMs - 1) / kTickMs));
        }
    }
    // A change already past gives zero or less; the rest is never under one turn.
    return std::max(turns, 1);
}

void ColourTick::follow(const SiteClock& clock, const ItemUpdater& updater)
{
    m_clock = &clock;
    m_updater = &updater;
    // A new offset moves the site's time: a colour may be due sooner.
    connect(&clock, &SiteClock::offsetChanged, this, &ColourTick::wake);
}

void ColourTick::tick()
{
    // A timeout after a rest stands for the turns it let pass; one by hand is one turn.
    const bool timed = m_timer.isActive();
    // A call by hand neither takes nor resets the pending rest count.
    const int turns = timed ? std::exchange(m_turnsOfNextTimeout, 1) : 1;
    m_sinceTick.start();
    bool measurementDue = false;
    for (int turn = 0; turn < turns; ++turn)
        measurementDue = PeriodicResync(m_state.resyncTickCount).countTick() || measurementDue;
    if (measurementDue)
        emit this->measurementDue();
    const int count = m_model.rowCount();
    if (count == 0) {
        if (timed)
            restFor(turnsToNextWork(0));
        return;
    }
    const QDateTime localNow = Clock::system().localNow();
    const QDateTime siteNow = m_clock ? m_clock->siteNow(localNow) : localNow;
    const qint64 nowMs = DateText::wallClockMs(siteNow);
    // A site time earlier than the last pass, as when the clock moves back, also forces a pass.
    const bool due = m_listChanged || m_state.userName != m_lastUserName || nowMs < m_lastPassMs
        || (m_nextChangeMs && nowMs >= *m_nextChangeMs);
    if (due) {
        m_colouring = true;
        m_listChanged = false;
        m_lastUserName = m_state.userName;
        m_lastPassMs = nowMs;
        // colourAll gives the next time a colour changes, or none, and that bounds the following
        // rest.
        m_nextChangeMs
            = colourAll(m_model, m_state.userName, siteNow, m_updater ? m_updater->readTimes() : ReadTimes());
        m_colouring = false;
    }
    m_model.highlightRow(count, m_model.row(count).colour());
    if (timed)
        restFor(turnsToNextWork(nowMs));
}

void ColourTick::restFor(int turns)
{
    m_turnsOfNextTimeout = turns;
    // Restarting only when the length changes leaves a repeating timer with the right interval
    // running on its own beat.
    if (m_timer.interval() != turns * kTickMs)
        m_timer.start(turns * kTickMs);
}

} // namespace quillet
