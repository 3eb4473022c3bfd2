#include "shell/ColourTick.h"

#include "clock/PeriodicResync.h"
#include "clock/SiteClock.h"
#include "common/Clock.h"
#include "common/ProgramState.h"
#include "watchlist/ItemUpdater.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

ColourTick::ColourTick(WatchListModel& model, ProgramState& state, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_state(state)
{
    m_timer.setObjectName(QStringLiteral("Timer2"));
    m_timer.setInterval(1233);
    connect(&m_timer, &QTimer::timeout, this, &ColourTick::tick);
    m_timer.start();
}

void ColourTick::follow(const SiteClock& clock, const ItemUpdater& updater)
{
    m_clock = &clock;
    m_updater = &updater;
}

void ColourTick::tick()
{
    if (PeriodicResync(m_state.resyncTickCount).countTick())
        emit measurementDue();
    const int count = m_model.rowCount();
    if (count == 0)
        return;
    const QDateTime localNow = Clock::system().localNow();
    const QDateTime siteNow = m_clock ? m_clock->siteNow(localNow) : localNow;
    colourAll(m_model, m_state.userName, siteNow, m_updater ? m_updater->readTimes() : ReadTimes());
    m_model.highlightRow(count, m_model.row(count).colour());
}

} // namespace quillet
