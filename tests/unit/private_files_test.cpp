// Creating a private file all at once: it appears with its whole content or
// not at all, and a file already there is never replaced.
#include "store/PrivateFiles.h"

#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;

namespace {

// The names of the files in a folder, blank-separated.
std::string filesIn(const QString& dir)
{
    return QDir(dir)
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
        .join(QLatin1Char(' '))
        .toStdString();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(PrivateFiles, AFileCutShortByAFullDiskIsNeverLinkedUnderItsName)
{
    test::TempEnvironment env;
    const QString dir = env.root() + QStringLiteral("/keys");
    const QString path = dir + QStringLiteral("/master.key");
    const QByteArray content(4096, 'k');

    // A child process that may write no more than 100 bytes to any file: the
    // write stops part way, as on a full disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit {
            100, 100
        };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        ::_exit(PrivateFiles::createExclusive(path, content) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a short write must be reported as a failure";
    EXPECT_FALSE(QFileInfo::exists(path)) << contentOf(path).size() << " bytes under the final name";
    EXPECT_EQ(filesIn(dir), "") << "no half-written file is left behind";

    // Room again: the file is made whole.
    ASSERT_TRUE(PrivateFiles::createExclusive(path, content));
    EXPECT_EQ(contentOf(path), content);
    EXPECT_EQ(filesIn(dir), "master.key");
}

TEST(PrivateFiles, AnExistingFileIsKeptAsItIs)
{
    test::TempEnvironment env;
    const QString path = env.root() + QStringLiteral("/master.key");
    ASSERT_TRUE(PrivateFiles::createExclusive(path, QByteArray("first key")));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_FALSE(PrivateFiles::createExclusive(path, QByteArray("second key")));
    EXPECT_EQ(contentOf(path), QByteArray("first key"));
    EXPECT_EQ(QDir(env.root()).entryList({ QStringLiteral("master.key*") }, QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("master.key") });
}
