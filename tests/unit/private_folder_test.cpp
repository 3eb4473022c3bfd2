// Where the single-instance files may live: only in a folder no other user
// can enter or write, made for this user when it is missing.
#include "common/AppPaths.h"
#include "common/PrivateFolder.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// The mode bits of a path (not following a link); -1 when it is missing.
int modeOf(const QString& path)
{
    // lstat reports on a link itself rather than on its target, so a symlink shows 0777 here; the
    // link case below expects exactly that.
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The 07777 mask keeps the setuid, setgid and sticky bits, so the sticky 01777 case is
    // compared in full.
    return static_cast<int>(info.st_mode & 07777);
}

// chmod sets the exact mode afterwards, whatever the process umask made of it. Only the last
// folder gets that mode; its parents keep the mode mkpath gave them.
bool makeFolder(const QString& path, int mode)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

} // namespace

// A folder that others can only read is closed down to 0700 in place. A folder that others can
// write, a link, a plain file or a folder of another owner is refused and keeps its mode. The
// owner is a parameter, so "another user's" is simulated by asking for me + 1 without touching the
// real owner.
TEST(PrivateFolder, MadeWhenMissingClosedWhenOnlyReadableRefusedWhenOthersCanWrite)
{
    const uint me = static_cast<uint>(::getuid());
    const struct {
        const char* what;
        int existingMode; // 0: missing; -1: a link to a 0700 folder; -2: a plain file
        uint owner; // whose the folder must be
        bool usable;
        int modeAfter;
    } cases[] = {
        { "missing", 0, me, true, 0700 },
        { "already private", 0700, me, true, 0700 },
        { "readable by others", 0755, me, true, 0700 },
        { "readable by the group only", 0750, me, true, 0700 },
        { "writable by the group", 0770, me, false, 0770 },
        { "writable by all", 0777, me, false, 0777 },
        { "writable by all, sticky like /tmp", 01777, me, false, 01777 },
        { "private but another user's", 0700, me + 1, false, 0700 },
        { "a link to a private folder", -1, me, false, 0777 },
        { "a plain file", -2, me, false, 0600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own temporary root, so one case's leftovers cannot affect the next.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString path = root.filePath(QStringLiteral("cache/Oltrane/instance"));
        if (c.existingMode > 0) {
            ASSERT_TRUE(makeFolder(path, c.existingMode));
        } else if (c.existingMode == -1) {
            // The link's target is private and owned by this user, so the refusal can only come
            // from the path being a link.
            ASSERT_TRUE(makeFolder(root.filePath(QStringLiteral("elsewhere")), 0700));
            ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("cache/Oltrane"))));
            ASSERT_EQ(::symlink(QFile::encodeName(root.filePath(QStringLiteral("elsewhere"))).constData(),
                          QFile::encodeName(path).constData()),
                0);
        } else if (c.existingMode == -2) {
            ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("cache/Oltrane"))));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        }
        const PrivateFolder folder = preparePrivateFolder(path, c.owner);
        // problem is empty exactly when the folder is usable, and path is returned even for a
        // refused folder.
        EXPECT_EQ(folder.problem.isEmpty(), c.usable) << qPrintable(folder.problem);
        EXPECT_EQ(folder.path, path);
        EXPECT_EQ(modeOf(path), c.modeAfter);
        // isPrivateFolder runs after preparation, so for accepted cases it sees the folder already
        // closed to 0700.
        EXPECT_EQ(isPrivateFolder(path, c.owner), c.usable);
    }
}

// The folder named by XDG_RUNTIME_DIR is chosen only when it is private to this user. When it is
// not, or when the variable is unset, the lock file and socket go to a folder under the cache
// home.
TEST(PrivateFolder, TheSingleInstanceFilesLiveInTheRuntimeFolderOnlyWhenItIsPrivate)
{
    TempEnvironment env;
    const QString fallback = env.cacheHome() + QStringLiteral("/Oltrane/instance");
    const QString runtime = env.runtimeDir();
    const struct {
        const char* what;
        int runtimeMode; // 0: the variable is unset
        bool anotherUsersRuntime;
        bool runtimeChosen;
    } cases[] = {
        { "private runtime folder", 0700, false, true },
        { "runtime folder readable by others", 0755, false, false },
        { "runtime folder writable by all", 0777, false, false },
        { "runtime folder of another user", 0700, true, false },
        { "no runtime folder named", 0, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving the folder to uid 65534 needs root, so for other users that case is skipped
        // rather than failed.
        if (c.anotherUsersRuntime && ::getuid() != 0) {
            std::printf("skipped \"%s\": only root can give a folder to another user\n", c.what);
            continue;
        }
        if (c.runtimeMode == 0) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), static_cast<mode_t>(c.runtimeMode)), 0);
            ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), c.anotherUsersRuntime ? 65534 : ::getuid(),
                          static_cast<gid_t>(-1)),
                0);
        }
        const QString chosen = c.runtimeChosen ? runtime : fallback;
        EXPECT_EQ(AppPaths::instanceFolder(), chosen);
        EXPECT_EQ(AppPaths::instanceLockFile(), chosen + QStringLiteral("/quillet-sniper.lock"));
        EXPECT_EQ(AppPaths::instanceSocket(), chosen + QStringLiteral("/quillet-sniper.socket"));
    }
    // The loop changed the runtime folder's owner and mode, so both are set back to this user and
    // 0700 afterwards.
    EXPECT_EQ(::chown(QFile::encodeName(runtime).constData(), ::getuid(), static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
}
