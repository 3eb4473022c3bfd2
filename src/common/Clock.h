#pragma once
// One injectable source of time: scheduler, colouring and countdown logic take
// a Clock so tests can drive them with a fake one.
#include <QDateTime>

namespace quillet {

class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock date-time now (no zone conversion is ever applied to it).
    virtual QDateTime localNow() const = 0;
    // Milliseconds from an arbitrary fixed point; never goes backwards.
    virtual qint64 monotonicMs() const = 0;

    // The real system clock, shared by the whole program.
    static const Clock& system();
};

} // namespace quillet
