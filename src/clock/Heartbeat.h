#pragma once
// The program's two-second beat: each beat reads the clock once and runs its
// steps in a fixed order. What drives it (a timer) lives outside, so a test
// beats it by hand on a fake clock.
#include <QDateTime>

namespace quillet {

class Clock;

class Heartbeat final {
public:
    // The steps of one beat, in the order they run. None may wait: work that
    // waits for a page is posted to run after the beat has returned.
    class Steps {
    public:
        virtual ~Steps() = default;
        // First, every beat: false while a jump of the wall clock holds the snipes.
        virtual bool snipesMayRun() = 0;
        virtual void showClock(const QDateTime& localNow) = 0;
        virtual void checkSnipes() = 0;
        // The site's time now, read after the snipe check.
        virtual QDateTime siteNow(const QDateTime& localNow) = 0;
        virtual void showTimeLeft(const QDateTime& siteNow) = 0;
        virtual void showNextSnipe() = 0;
        virtual void keepAwake() = 0;
        virtual void warmUpBrowser() = 0;
        virtual void markFinalReads(const QDateTime& siteNow) = 0;
        virtual void readPendingRow() = 0;
    };

    Heartbeat(const Clock& clock, Steps& steps);

    // One beat.
    void beat();

private:
    const Clock& m_clock;
    Steps& m_steps;
};

} // namespace quillet
