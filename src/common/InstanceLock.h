#pragma once
// The lock of the running copy: a kernel lock (flock) on a file in the
// private folder. The kernel drops it when its holder's process ends in any
// way, kill -9 included, so a lock file left behind holds nothing.
#include <QString>
#include <sys/types.h>

namespace quillet {

class InstanceLock final {
public:
    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { Taken, HeldByAnother, Failed };
    // Takes the lock unless a living process holds it.
    Result tryLock();
    // Takes the lock from a holder that is alive but does not answer: the
    // file it holds is replaced by a fresh one that this copy locks. Only the
    // file seen held by the last tryLock is replaced, so two launches doing
    // this at once do not both win.
    Result takeOver();

    bool locked() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // Why the last call failed.
    QString error() const { return m_error; }

private:
    Result fail(const QString& what, int error);

    QString m_path;
    QString m_error;
    int m_fd = -1;
    dev_t m_heldDevice = 0;
    ino_t m_heldInode = 0;
};

} // namespace quillet
