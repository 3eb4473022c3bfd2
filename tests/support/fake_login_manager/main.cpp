// A stand-in for the login manager on a private bus, for tests: owns
// org.freedesktop.login1 and answers Inhibit with the write end of a fresh
// pipe. It writes one line on stdout per event:
//   ready
//   inhibit <n> what=<what> who=<who> why=<why> mode=<mode>
//   released <n>            (every copy of inhibitor n's descriptor was closed)
// Usage: quillet-fake-login-manager <bus address>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QSocketNotifier>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Manager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    using QObject::QObject;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        const int number = ++m_count;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        say(QStringLiteral("inhibit %1 what=%2 who=%3 why=%4 mode=%5").arg(number).arg(what, who, why, mode));
        // The read end sees end-of-file once the caller has closed its copy.
        auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [notifier, number, fd = ends[0]] {
            char byte;
            if (::read(fd, &byte, 1) > 0)
                return;
            notifier->setEnabled(false);
            ::close(fd);
            say(QStringLiteral("released %1").arg(number));
            notifier->deleteLater();
        });
        // The answer carries its own duplicate; ours goes now.
        QDBusUnixFileDescriptor answer(ends[1]);
        ::close(ends[1]);
        return answer;
    }

private:
    int m_count = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillet-fake-login-manager <bus address>\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("login1"));
    Manager manager;
    if (!bus.isConnected()
        || !bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        std::fprintf(stderr, "cannot serve on the bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "main.moc"
