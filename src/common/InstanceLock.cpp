/*
 * Takes an exclusive kernel lock (flock) on the file at the path and checks that the locked file
 * is still the one the path names. When another process holds the lock, tryLock records that
 * file's device and inode. takeOver then unlinks only that file, under a short guard lock on a
 * companion ".takeover" file, and locks a fresh one in its place. The descriptor stays open for
 * the object's lifetime, and closing it in the destructor drops the lock. takeOver replaces
 * nothing unless an earlier tryLock saw a holder; otherwise it simply tries.
 */
#include "common/InstanceLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

int openLockFile(const QByteArray& name)
{
    // O_NOFOLLOW refuses a symbolic link at the final name, and O_CLOEXEC keeps the descriptor,
    // and so the lock, out of programs this process execs; mode 0600 applies only when the file is
    // created here.
    return ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Locks the guard next to the lock for a moment; -1 when it stays busy.
int lockGuard(const QByteArray& name)
{
    const int fd = openLockFile(name);
    if (fd < 0)
        return -1;
    // Polls every 10 ms for up to two seconds; any error other than EWOULDBLOCK gives up at once,
    // and on a timeout errno is left at EWOULDBLOCK for the caller to report.
    const QDeadlineTimer deadline(2000);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || deadline.hasExpired()) {
            ::close(fd);
            return -1;
        }
        QThread::msleep(10);
    }
    return fd;
}

} // namespace

InstanceLock::InstanceLock(QString path)
    : m_path(std::move(path))
{
}

InstanceLock::~InstanceLock()
{
    // The file stays: removing it could remove a successor's.
    if (m_fd >= 0)
        ::close(m_fd);
}

InstanceLock::Result InstanceLock::fail(const QString& what, int error)
{
    // Builds "what path: reason", for example "cannot lock <path>: <system message>", from the
    // errno value saved before any close could change it.
    m_error = QStringLiteral("%1 %2: %3").arg(what, m_path, QString::fromLocal8Bit(std::strerror(error)));
    return Result::Failed;
}

InstanceLock::Result InstanceLock::tryLock()
{
    // A second call while holding the lock changes nothing and reports Taken again.
    if (m_fd >= 0)
        return Result::Taken;
    const QByteArray name = QFile::encodeName(m_path);
    // A file replaced between the open and the lock is opened again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = openLockFile(name);
        if (fd < 0)
            return fail(QStringLiteral("cannot open"), errno);
        // The identity of the file actually opened, compared below with what the name points to.
        struct stat opened { };
        if (::fstat(fd, &opened) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(QStringLiteral("cannot read"), error);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK)
                return fail(QStringLiteral("cannot lock"), error);
            // Remembers which file was seen held; takeOver replaces only this one.
            m_heldDevice = opened.st_dev;
            m_heldInode = opened.st_ino;
            return Result::HeldByAnother;
        }
        struct stat named { };
        // If the name was unlinked or replaced between the open and the flock, this lock is on a
        // file nobody else will open, so the loop opens the name again; after five such rounds the
        // call fails.
        if (::lstat(name.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
            ::close(fd);
            continue;
        }
        // Who holds it, for a person who looks.
        const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
        // Writes this process id into the file; a failed truncate or write leaves the lock taken
        // all the same.
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), static_cast<size_t>(pid.size()));
        }
        m_fd = fd;
        m_error.clear();
        return Result::Taken;
    }
    m_error = QStringLiteral("%1 keeps changing").arg(m_path);
    return Result::Failed;
}

InstanceLock::Result InstanceLock::takeOver()
{
    if (m_fd >= 0)
        return Result::Taken;
    // No holder was seen by an earlier tryLock, so there is nothing to replace.
    if (m_heldInode == 0)
        return tryLock();
    const QByteArray name = QFile::encodeName(m_path);
    // The guard makes concurrent takeovers run one at a time, so only one of them can unlink the
    // held file.
    const int guard = lockGuard(name + ".takeover");
    if (guard < 0)
        return fail(QStringLiteral("cannot take over"), errno ? errno : EBUSY);
    struct stat named { };
    // If another launch already replaced the file, the name points to a different inode and is
    // left alone; the tryLock below then reports that launch as the holder.
    if (::lstat(name.constData(), &named) == 0 && named.st_dev == m_heldDevice && named.st_ino == m_heldInode)
        ::unlink(name.constData());
    // The guard is released only after the fresh file is locked, so a waiting takeover sees the
    // new holder's inode, not the old one.
    const Result result = tryLock();
    ::close(guard);
    return result;
}

} // namespace quillet
