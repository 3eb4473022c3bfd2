/*
 * Checks and prepares a folder meant to be reachable only by one user. isPrivateFolder uses lstat,
 * so a symbolic link is judged as itself and refused as "not a folder". preparePrivateFolder
 * creates a missing folder with mode 0700. It tightens a folder of the owner that others can read
 * but not write, then runs the same check. Its result carries the cleaned path and either an empty
 * problem or the reason for refusal.
 */
#include "common/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace quillet {
namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool isPrivateFolder(const QString& path, uint ownerId, QString* why)
{
    const auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return refuse(QStringLiteral("no absolute folder given"));
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return refuse(QStringLiteral("%1: %2").arg(path, systemError(errno)));
    if (!S_ISDIR(info.st_mode))
        return refuse(QStringLiteral("%1 is not a folder").arg(path));
    if (info.st_uid != ownerId)
        return refuse(QStringLiteral("%1 belongs to another user").arg(path));
    // Any group or other bit, even execute alone, refuses the folder.
    if ((info.st_mode & 077) != 0)
        return refuse(
            QStringLiteral("%1 is open to other users (mode %2)").arg(path, QString::number(info.st_mode & 07777, 8)));
    return true;
}

PrivateFolder preparePrivateFolder(const QString& path, uint ownerId)
{
    // cleanPath drops trailing slashes and "." or ".." segments, so QFileInfo below yields the
    // real parent folder.
    PrivateFolder folder { QDir::cleanPath(path), {} };
    const QByteArray name = QFile::encodeName(folder.path);
    struct stat info { };
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT) {
            folder.problem = QStringLiteral("%1: %2").arg(folder.path, systemError(errno));
            return folder;
        }
        // The result of mkpath is not checked; a missing parent shows up as the mkdir error
        // instead.
        QDir().mkpath(QFileInfo(folder.path).path());
        // EEXIST is accepted because another process may have made it in the meantime; the lstat
        // after it then judges whatever is there.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            folder.problem = QStringLiteral("cannot make %1: %2").arg(folder.path, systemError(errno));
            return folder;
        }
        if (::lstat(name.constData(), &info) != 0) {
            folder.problem = QStringLiteral("%1: %2").arg(folder.path, systemError(errno));
            return folder;
        }
    }
    // Readable by others but writable by nobody else: nothing can have been
    // planted, so closing it is safe.
    if (S_ISDIR(info.st_mode) && info.st_uid == ownerId && (info.st_mode & 022) == 0 && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), 0700);
    // On refusal, isPrivateFolder writes the reason straight into folder.problem.
    if (!isPrivateFolder(folder.path, ownerId, &folder.problem))
        return folder;
    folder.problem.clear();
    return folder;
}

} // namespace quillet
