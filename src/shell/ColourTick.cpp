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
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            // A new time-left text or a new shade changes no row's colour.
            const int ends = columnIndex(Column::Ends);
            const bool timeLeftOnly = from.column() == ends && to.column() == ends;
            const bool shadeOnly = roles.size() == 1 && roles.first() == Qt::BackgroundRole;
            if (!timeLeftOnly && !shadeOnly)
                listChanged();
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
    if (!m_colouring)
        m_listChanged = true;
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
    const qint64 nowMs = DateText::wallClockMs(siteNow);
    const bool due = m_listChanged || m_state.userName != m_lastUserName || nowMs < m_lastPassMs
        || (m_nextChangeMs && nowMs >= *m_nextChangeMs);
    if (due) {
        m_colouring = true;
        m_listChanged = false;
        m_lastUserName = m_state.userName;
        m_lastPassMs = nowMs;
        m_nextChangeMs
            = colourAll(m_model, m_state.userName, siteNow, m_updater ? m_updater->readTimes() : ReadTimes());
        m_colouring = false;
    }
    m_model.highlightRow(count, m_model.row(count).colour());
}

} // namespace quillet
