// One copy per user: the lock, and the channel over which a later launch asks
// the running copy for its main window. The later launch runs on a thread of
// its own here, as it would in a process of its own, while the running copy
// answers from this thread's event loop.
#include "common/AppPaths.h"
#include "common/PeerUser.h"
#include "common/SingleInstance.h"
#include "support/EventWait.h"
#include "support/TempEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Runs `work` on its own thread while this thread's events keep flowing.
template <typename Result> Result whileServing(std::function<Result()> work)
{
    std::future<Result> result = std::async(std::launch::async, std::move(work));
    waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30);
    return result.get();
}

// Connects as a client would, sends `request` and gives what comes back
// before the running copy hangs up.
QByteArray exchange(const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(AppPaths::instanceSocket());
    if (!socket.waitForConnected(5000))
        return "<no connection>";
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

} // namespace

TEST(SingleInstance, ALaterLaunchFindsTheLockAndAsksTheRunningCopyToShow)
{
    TempEnvironment env;
    SingleInstance first;
    ASSERT_FALSE(first.anotherCopyRuns());
    ASSERT_TRUE(first.listening());
    EXPECT_TRUE(QFileInfo::exists(AppPaths::instanceLockFile()));
    EXPECT_TRUE(AppPaths::instanceSocket().startsWith(env.runtimeDir()));
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    // The later launch itself asks for the window.
    const bool later = whileServing<bool>([] { return SingleInstance().anotherCopyRuns(); });
    EXPECT_TRUE(later);
    EXPECT_TRUE(waitUntil([&] { return shown.count() == 1; }, 10));
    EXPECT_TRUE(whileServing<bool>([] { return SingleInstance::askRunningCopyToShow(); }));
    EXPECT_TRUE(waitUntil([&] { return shown.count() == 2; }, 10));
    EXPECT_TRUE(whileServing<bool>([] { return SingleInstance::askRunningCopyToShow(); }));
    EXPECT_TRUE(waitUntil([&] { return shown.count() == 3; }, 10));
}

TEST(SingleInstance, OnlyTheShowRequestIsAnswered)
{
    TempEnvironment env;
    SingleInstance first;
    ASSERT_TRUE(first.listening());
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    const struct {
        const char* what;
        QByteArray request;
        QByteArray answer;
    } cases[] = {
        { "the request", SingleInstance::kShowRequest, SingleInstance::kShownAnswer },
        { "another word", "quit\n", "" },
        { "the word without its line end, then nothing", "show", "" },
        { "a line too long to be a request", QByteArray(200, 's'), "" },
    };
    for (const auto& c : cases) {
        const QByteArray request = c.request;
        EXPECT_EQ(whileServing<QByteArray>([request] { return exchange(request); }), c.answer) << c.what;
    }
    EXPECT_TRUE(waitUntil([&] { return shown.count() >= 1; }, 10));
    EXPECT_EQ(shown.count(), 1);
}

TEST(SingleInstance, WithoutARunningCopyTheAskEndsUnanswered)
{
    TempEnvironment env;
    EXPECT_FALSE(SingleInstance::askRunningCopyToShow(300));
}

TEST(SingleInstance, WhatADeadCopyLeftIsTakenOver)
{
    TempEnvironment env;
    // A socket file nobody listens on, and the lock of a process that is gone.
    {
        QFile socket(AppPaths::instanceSocket());
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
        QFile lock(AppPaths::instanceLockFile());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("999999999\nquillet-sniper\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    SingleInstance next;
    EXPECT_FALSE(next.anotherCopyRuns());
    EXPECT_TRUE(next.listening());
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    EXPECT_TRUE(whileServing<bool>([] { return SingleInstance::askRunningCopyToShow(); }));
    EXPECT_TRUE(waitUntil([&] { return shown.count() == 1; }, 10));
}

// A copy killed with SIGKILL whose process is not yet reaped (a zombie, as
// right after `kill -9` from a shell or a test) holds nothing: the next launch
// runs at once.
TEST(SingleInstance, TheLockOfAKilledCopyIsTakenOverBeforeItsProcessIsReaped)
{
    TempEnvironment env;
    const QByteArray lockName = QFile::encodeName(AppPaths::instanceLockFile());
    const QByteArray socketName = QFile::encodeName(AppPaths::instanceSocket());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // What a running copy holds: the lock file, locked, and a listening socket.
        const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT, 0600);
        char content[64];
        const int length = std::snprintf(content, sizeof content, "%d\nquillet-sniper\nhost\n", int(::getpid()));
        if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0 || ::write(lock, content, size_t(length)) != length)
            ::_exit(1);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketName.constData(), sizeof address.sun_path - 1);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0)
            ::_exit(1);
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    // Gone, but not reaped.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(child);
    EXPECT_TRUE(waitUntil(
        [&] {
            QFile file(stat);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(") Z ");
        },
        10));

    SingleInstance next;
    EXPECT_FALSE(next.anotherCopyRuns());
    EXPECT_TRUE(next.listening());
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    EXPECT_TRUE(whileServing<bool>([] { return SingleInstance::askRunningCopyToShow(); }));
    EXPECT_TRUE(waitUntil([&] { return shown.count() == 1; }, 10));
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
}

// A copy that holds the lock but never answers on its socket (hung, or
// ending) does not keep the user from starting: the launch takes its place
// after the wait for an answer.
TEST(SingleInstance, ALockWhoseSocketNeverAnswersIsTakenOverWithinABound)
{
    TempEnvironment env;
    // Held by this process, as a running copy would hold it.
    const int held = ::open(QFile::encodeName(AppPaths::instanceLockFile()).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
    ASSERT_EQ(::write(held, content.constData(), size_t(content.size())), content.size());
    // Takes connections (the kernel queues them) and never says a word.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(AppPaths::instanceSocket()));

    QElapsedTimer clock;
    clock.start();
    {
        SingleInstance next;
        const qint64 took = clock.elapsed();
        EXPECT_FALSE(next.anotherCopyRuns());
        EXPECT_TRUE(next.listening());
        // A bound against waiting for ever, far above the 2 s wait for an answer.
        EXPECT_LT(took, 20000);
        // Later launches now reach the copy that took over.
        QSignalSpy shown(&next, &SingleInstance::showRequested);
        EXPECT_TRUE(whileServing<bool>([] { return SingleInstance::askRunningCopyToShow(); }));
        EXPECT_TRUE(waitUntil([&] { return shown.count() == 1; }, 10));
    }
    ::close(held);
}

// A socket that answers like a running copy but belongs to another user is no
// copy of ours: the launch does not hand over to it and runs itself.
TEST(SingleInstance, AnAnswerFromAnotherUsersSocketIsIgnored)
{
    if (::getuid() != 0) {
        std::printf("skipped: only root can answer as another user here\n");
        return;
    }
    TempEnvironment env;
    const QByteArray lockName = QFile::encodeName(AppPaths::instanceLockFile());
    const QByteArray socketName = QFile::encodeName(AppPaths::instanceSocket());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT, 0600);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketName.constData(), sizeof address.sun_path - 1);
        if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0
            || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(1);
        // The socket's owner, as its peers see it, is who listens.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0 || ::listen(listener, 4) != 0
            || ::write(ready[1], "r", 1) != 1)
            ::_exit(1);
        for (;;) {
            const int peer = ::accept(listener, nullptr, nullptr);
            char request[16];
            if (peer >= 0 && ::read(peer, request, sizeof request) > 0 && ::write(peer, "ok\n", 3) == 3)
                ::close(peer);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    {
        SingleInstance launch;
        EXPECT_FALSE(launch.anotherCopyRuns());
        EXPECT_TRUE(launch.listening());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
}

// Files another user made in the shared temporary folder, where a running
// copy's lock and socket would be, stop nothing: they are never looked at.
TEST(SingleInstance, FilesInTheSharedTemporaryFolderAreNotLookedAt)
{
    TempEnvironment env;
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    // Names the shared folder could hold for this user, held as if by a living copy.
    QList<int> held;
    QList<std::shared_ptr<QLocalServer>> silent;
    for (const QString& name :
        { QStringLiteral("quillet-sniper-%1").arg(::getuid()), QStringLiteral("quillet-sniper") }) {
        const QString base = shared.filePath(name);
        const int fd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
            + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n';
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        held << fd;
        auto server = std::make_shared<QLocalServer>();
        ASSERT_TRUE(server->listen(base + QStringLiteral(".socket")));
        silent << server;
    }

    {
        SingleInstance first;
        EXPECT_FALSE(first.anotherCopyRuns());
        EXPECT_TRUE(first.listening());
        EXPECT_FALSE(AppPaths::instanceLockFile().startsWith(shared.path()));
        EXPECT_TRUE(AppPaths::instanceLockFile().startsWith(env.cacheHome()));
    }
    for (int fd : held)
        ::close(fd);
    qputenv("TMPDIR", savedTmp);
}

TEST(PeerUser, TheOtherEndOfALocalSocketIsThisUser)
{
    TempEnvironment env;
    SingleInstance first;
    ASSERT_TRUE(first.listening());
    QLocalSocket socket;
    socket.connectToServer(AppPaths::instanceSocket());
    ASSERT_TRUE(socket.waitForConnected(5000));
    EXPECT_EQ(peerUserId(socket.socketDescriptor()), static_cast<uint>(::getuid()));
    EXPECT_TRUE(peerIsThisUser(socket.socketDescriptor()));
    EXPECT_EQ(peerUserId(-1), std::nullopt);
}
