#pragma once
// Tells whether another copy of the program runs for this user.
#include <QLockFile>
#include <memory>

namespace quillet {

class SingleInstance final {
public:
    // Takes the per-user lock when it is free.
    SingleInstance();
    bool anotherCopyRuns() const { return !m_owned; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_owned = false;
};

} // namespace quillet
