// One copy per user: the lock, and the channel over which a later launch asks
// the running copy for its main window. The later launch runs on a thread of
// its own here, as it would in a process of its own, while the running copy
// answers from this thread's event loop.
#include "common/AppPaths.h"
#include "common/PeerUser.h"
#include "common/SingleInstance.h"
#include "support/EventWait.h"
#include "support/TempEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <future>
#include <gtest/gtest.h>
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

    const bool later = whileServing<bool>([] { return SingleInstance().anotherCopyRuns(); });
    EXPECT_TRUE(later);
    EXPECT_TRUE(whileServing<bool>([] { return SingleInstance::askRunningCopyToShow(); }));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(whileServing<bool>([] { return SingleInstance::askRunningCopyToShow(); }));
    EXPECT_EQ(shown.count(), 2);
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
    EXPECT_EQ(shown.count(), 1);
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
