/*
 * Makes folders and files with owner-only modes through direct POSIX calls, so the mode is set
 * when each one is created. ensureDir builds a path one component at a time. ensureFile and
 * restrict fix the mode of single files. createExclusive publishes a whole file through a
 * temporary name and link().
 */
#include "store/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::PrivateFiles {
namespace {

bool writeAll(int fd, const QByteArray& content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, static_cast<size_t>(content.size() - done));
        // A write interrupted by a signal is retried; a zero-byte write counts as failure, so the
        // loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool ensureDir(const QString& dir)
{
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    // After cleanPath the path is absolute, so rebuilding it from "/" and each part visits every
    // ancestor from the root down.
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    for (const QString& part : parts) {
        prefix += QLatin1Char('/') + part;
        if (QFileInfo(prefix).isDir())
            continue;
        // EEXIST is accepted because another process may make the folder between the check and
        // mkdir; the final isDir decides the result.
        if (::mkdir(QFile::encodeName(prefix).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(clean).isDir();
}

bool ensureFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open applies only when the file is created, so an existing file gets 0600
    // here.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

void restrict(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    if (::stat(name.constData(), &info) == 0 && (info.st_mode & 0777) != 0600)
        ::chmod(name.constData(), 0600);
}

bool createExclusive(const QString& path, const QByteArray& content)
{
    // Write a private temporary file in the same folder, then link it to the
    // final name: link() fails when the name exists, so a reader never sees a
    // half-written file and two writers cannot both win.
    const QString dir = QFileInfo(path).absolutePath();
    if (!ensureDir(dir))
        return false;
    // A random 64-bit suffix keeps concurrent writers from picking the same temporary name, and
    // O_EXCL fails rather than reuse one.
    const QString temp = path + QStringLiteral(".tmp-") + QString::number(QRandomGenerator::system()->generate64(), 16);
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(tempName.constData(), QFile::encodeName(path).constData()) == 0;
    ::unlink(tempName.constData());
    return linked;
}

} // namespace quillet::PrivateFiles
