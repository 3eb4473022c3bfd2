#include "common/SingleInstance.h"

#include "common/AppPaths.h"
#include "common/PeerUser.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace quillet {
namespace {

// A caller that says nothing is dropped after this; a request is one short line.
constexpr int kRequestTimeoutMs = 5000;
constexpr qint64 kLongestRequest = 64;

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
    , m_lock(std::make_unique<QLockFile>(AppPaths::instanceLockFile()))
{
    // A lock left by a copy that died is stale as soon as its process is gone.
    m_lock->setStaleLockTime(0);
    m_owned = m_lock->tryLock(0);
    if (!m_owned)
        return;
    // Holding the lock, any socket file left is a dead copy's.
    const QString path = AppPaths::instanceSocket();
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        // Later launches then end without asking; this copy runs all the same.
        std::fprintf(stderr, "quillet: cannot open %s: %s\n", qPrintable(path), qPrintable(m_server->errorString()));
        m_server.reset();
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestRequest)
                socket->abort();
            return;
        }
        if (socket->readLine(kLongestRequest) != kShowRequest) {
            socket->abort();
            return;
        }
        socket->write(kShownAnswer);
        socket->flush();
        socket->disconnectFromServer();
        emit showRequested();
    });
}

bool SingleInstance::askRunningCopyToShow(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running copy opens its channel right after it took the lock: a
    // launch in between waits for it a little.
    for (;;) {
        socket.connectToServer(AppPaths::instanceSocket());
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    if (!peerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return socket.readLine(kLongestRequest) == kShownAnswer;
}

} // namespace quillet
