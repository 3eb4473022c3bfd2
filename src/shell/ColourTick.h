#pragma once
// The colouring tick (timer Timer2, from start-up on): the rows' colours
// follow the site's time, and every so many ticks the site's clock is due
// for a new measurement.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace quillet {

class ItemUpdater;
class SiteClock;
class WatchListModel;
struct ProgramState;

class ColourTick final : public QObject {
    Q_OBJECT
public:
    ColourTick(WatchListModel& model, ProgramState& state, QObject* parent = nullptr);

    // The site's clock and the rows' reads, once they exist.
    void follow(const SiteClock& clock, const ItemUpdater& updater);
    QTimer& timer() { return m_timer; }
    // Something a tick looks at has changed (the user's name): the tick
    // resting through colours that cannot change comes at its next turn.
    void wake();

    static constexpr int kTickMs = 1233;
    // A tick that finds nothing to do lets at most this many turns pass
    // before the next one, fewer when a colour or the clock's measurement is
    // due sooner; what changes meanwhile brings the next turn back.
    static constexpr int kMaxRestTicks = 8;

signals:
    void measurementDue();

private:
    void tick();
    void listChanged();
    // Turns of the tick until one can change a colour or is due to measure.
    int turnsToNextWork(qint64 nowMs) const;
    void restFor(int turns);

    WatchListModel& m_model;
    ProgramState& m_state;
    const SiteClock* m_clock = nullptr;
    const ItemUpdater* m_updater = nullptr;
    QTimer m_timer;
    // A tick passes over the rows only when the list has changed since the
    // last pass, or the site's time has reached a row's next change of colour
    // (or gone back).
    bool m_listChanged = true;
    bool m_colouring = false;
    std::optional<qint64> m_nextChangeMs;
    qint64 m_lastPassMs = 0;
    QString m_lastUserName;
    // The turns the timer's next timeout stands for (more than one while it rests).
    int m_turnsOfNextTimeout = 1;
    QElapsedTimer m_sinceTick;
};

} // namespace quillet
