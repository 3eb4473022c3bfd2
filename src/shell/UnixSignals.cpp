/*
 * Routes Unix signals to the UI thread through a socket pair: the handler writes the signal number
 * as one byte to one end, and a socket notifier on the other end reads it and emits a report
 * request for SIGUSR1 or an end request for the rest. catchEarly must run first; the constructor
 * calls it, then watches the read end.
 */
#include "shell/UnixSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet {
namespace {

int g_fds[2] = { -1, -1 };

void onSignal(int number)
{
    // The write may change errno, and the interrupted code must find its own value unchanged.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(g_fds[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

void UnixSignals::catchEarly()
{
    // An open pair means the handler is in place already, so a second call does nothing.
    if (g_fds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) {
        g_fds[0] = g_fds[1] = -1;
        return;
    }
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : { SIGTERM, SIGINT, SIGHUP, SIGUSR1 })
        ::sigaction(number, &action, nullptr);
}

UnixSignals::UnixSignals(QObject* parent)
    : QObject(parent)
{
    catchEarly();
    if (g_fds[1] < 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_fds[1], &byte, 1) != 1)
            return;
        const int number = static_cast<unsigned char>(byte);
        if (number == SIGUSR1)
            emit reportRequested();
        else
            emit endRequested(number);
    });
}

UnixSignals::~UnixSignals()
{
    struct sigaction action { };
    // The default actions come back before the pair is closed, so a later signal never reaches a
    // closed descriptor.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : { SIGTERM, SIGINT, SIGHUP, SIGUSR1 })
        ::sigaction(number, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    for (int& fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace quillet
