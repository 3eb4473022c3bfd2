#pragma once
// Keeps the computer awake (no suspend, no idle action) while the program
// holds it. Both calls return at once; the platform may grant the hold later.
#include <QString>

namespace quillet {

class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    // why: a short sentence the desktop may show, e.g. "A snipe is due".
    virtual void hold(const QString& why) = 0;
    virtual void release() = 0;
};

} // namespace quillet
