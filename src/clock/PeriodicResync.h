#pragma once
// Paces the periodic resynchronisation with the site's clock: every 600th
// tick of the colouring timer (about every 12 minutes 20 seconds).
namespace quillet {

class PeriodicResync final {
public:
    static constexpr int kTicks = 600;

    // tickCount: the program's count of colouring ticks since the last
    // periodic resynchronisation.
    explicit PeriodicResync(int& tickCount)
        : m_tickCount(tickCount)
    {
    }

    // Counts one tick; true when the clock is due for a resynchronisation
    // (the count then starts again from 0, whatever the outcome).
    bool countTick()
    {
        m_tickCount += 1;
        if (m_tickCount < kTicks)
            return false;
        m_tickCount = 0;
        return true;
    }

private:
    int& m_tickCount;
};

} // namespace quillet
