#include "common/SingleInstance.h"

#include "common/AppPaths.h"
#include "common/InstanceLock.h"
#include "common/PeerUser.h"
#include "common/PrivateFolder.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <cstdio>
#include <unistd.h>

namespace quillet {
namespace {

// A caller that says nothing is dropped after this; a request is one short line.
constexpr int kRequestTimeoutMs = 5000;
constexpr qint64 kLongestRequest = 64;

} // namespace

// The channel answers on a thread of its own, so a busy main thread (start-up,
// a long save) never looks like a dead copy to a later launch.
class SingleInstance::Channel final : public QThread {
    Q_OBJECT
public:
    explicit Channel(QString path)
        : m_path(std::move(path))
    {
    }

    ~Channel() override
    {
        quit();
        wait();
    }

    // Starts the thread and waits until it listens or failed; the error when it failed.
    QString open()
    {
        QMutexLocker locker(&m_mutex);
        start();
        while (!m_ready)
            m_readyChanged.wait(&m_mutex);
        return m_error;
    }

signals:
    void showRequested();

protected:
    void run() override
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        const bool listening = server.listen(m_path);
        {
            QMutexLocker locker(&m_mutex);
            m_error = listening ? QString() : server.errorString();
            m_ready = true;
            m_readyChanged.wakeAll();
        }
        if (!listening)
            return;
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
            while (QLocalSocket* socket = server.nextPendingConnection())
                serve(socket);
        });
        exec();
    }

private:
    void serve(QLocalSocket* socket)
    {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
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

    const QString m_path;
    QMutex m_mutex;
    QWaitCondition m_readyChanged;
    bool m_ready = false;
    QString m_error;
};

SingleInstance::SingleInstance(QObject* parent, int answerTimeoutMs)
    : QObject(parent)
{
    decide(answerTimeoutMs);
}

SingleInstance::~SingleInstance()
{
    // The channel goes first; its socket file with it.
    m_channel.reset();
}

void SingleInstance::decide(int answerTimeoutMs)
{
    const PrivateFolder folder = preparePrivateFolder(AppPaths::instanceFolder(), static_cast<uint>(::getuid()));
    if (!folder.problem.isEmpty()) {
        m_problem = QStringLiteral("no private folder for the single-instance lock: %1").arg(folder.problem);
        return;
    }
    m_lock = std::make_unique<InstanceLock>(AppPaths::instanceLockFile());
    // A few rounds: a holder that dies while asked is found gone at the next
    // look; a launch that took over at the same moment is asked in its turn.
    for (int round = 0; round < 3; ++round) {
        InstanceLock::Result result = m_lock->tryLock();
        if (result == InstanceLock::Result::HeldByAnother) {
            if (askRunningCopyToShow(answerTimeoutMs)) {
                m_outcome = Outcome::HandedOver;
                return;
            }
            // Nobody answered: the holder is ending, or hangs.
            result = m_lock->tryLock();
            if (result == InstanceLock::Result::HeldByAnother) {
                result = m_lock->takeOver();
                m_tookOver = result == InstanceLock::Result::Taken;
            }
        }
        if (result == InstanceLock::Result::Taken) {
            m_outcome = Outcome::First;
            openChannel();
            return;
        }
        if (result == InstanceLock::Result::Failed) {
            m_problem = m_lock->error();
            return;
        }
    }
    m_problem = QStringLiteral("another copy holds %1 but does not answer").arg(m_lock->path());
}

void SingleInstance::openChannel()
{
    // Holding the lock, any socket file left is a dead or silent copy's.
    const QString path = AppPaths::instanceSocket();
    QLocalServer::removeServer(path);
    auto channel = std::make_unique<Channel>(path);
    const QString error = channel->open();
    if (!error.isEmpty()) {
        // Later launches then take over after their wait; this copy runs all the same.
        std::fprintf(stderr, "Quillet Sniper: cannot open %s: %s\n", qPrintable(path), qPrintable(error));
        return;
    }
    connect(channel.get(), &Channel::showRequested, this, &SingleInstance::showRequested, Qt::QueuedConnection);
    m_channel = std::move(channel);
}

bool SingleInstance::listening() const
{
    return m_channel != nullptr;
}

bool SingleInstance::askRunningCopyToShow(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running copy opens its channel right after it took the lock: a
    // launch in between waits for it a little.
    for (;;) {
        if (deadline.hasExpired())
            return false;
        socket.connectToServer(AppPaths::instanceSocket());
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    // Another user's socket is no copy of ours.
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

#include "SingleInstance.moc"
