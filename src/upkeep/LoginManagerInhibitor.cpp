#include "upkeep/LoginManagerInhibitor.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quillet {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
// A login manager answers at once; one that does not is treated as missing.
constexpr int kCallTimeoutMs = 10'000;

void tellOnStderr(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

LoginManagerInhibitor::LoginManagerInhibitor(const QDBusConnection& bus, Tell tell, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_tell(tell ? std::move(tell) : Tell(tellOnStderr))
{
    // A login manager that starts after the program (or comes back) is used.
    if (m_bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &LoginManagerInhibitor::loginManagerArrived);
    }
}

LoginManagerInhibitor::~LoginManagerInhibitor()
{
    closeDescriptor();
}

void LoginManagerInhibitor::hold(const QString& why)
{
    m_wanted = true;
    m_why = why;
    if (m_unavailable || m_asking || (held() && m_heldWhy == why))
        return;
    if (!m_bus.isConnected()) {
        const QString reason = m_bus.lastError().message();
        unavailable(reason.isEmpty() ? QStringLiteral("no system bus") : reason);
        return;
    }
    ask();
}

void LoginManagerInhibitor::ask()
{
    const QString why = m_why;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << QStringLiteral("Quillet Sniper") << why << QStringLiteral("block");
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, why](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *done;
        if (reply.isError() || !reply.value().isValid()) {
            unavailable(reply.isError() ? reply.error().message() : QStringLiteral("no descriptor in the answer"));
            emit answered(false);
            return;
        }
        // A copy of our own: the reply's copy closes with the reply. The
        // inhibitor with the old reason goes once the new one holds.
        const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        closeDescriptor();
        m_fd = fd;
        m_heldWhy = why;
        // Let go at once when nothing is due any more.
        if (!m_wanted)
            closeDescriptor();
        else if (m_why != m_heldWhy && held())
            ask(); // the reason changed while this one was asked for
        emit answered(m_fd >= 0);
    });
}

void LoginManagerInhibitor::loginManagerArrived()
{
    m_unavailable = false;
    if (m_wanted && !m_asking && !held())
        ask();
}

void LoginManagerInhibitor::release()
{
    m_wanted = false;
    closeDescriptor();
}

void LoginManagerInhibitor::closeDescriptor()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

void LoginManagerInhibitor::unavailable(const QString& reason)
{
    m_unavailable = true;
    if (m_told)
        return;
    m_told = true;
    m_tell(QStringLiteral("Quillet Sniper: no login manager to keep the computer awake for snipes (%1); the "
                          "computer may sleep while a snipe is due.")
               .arg(reason));
}

} // namespace quillet
