// quillet-sitesim [--address IP] [--port N] [--seed FILE.json] [--offset SECONDS] [--item-base URL] [--hang-max
// SECONDS] Prints its base address on the first line of standard output, serves until SIGTERM or SIGINT, then exits 0.
#include "SeedLoader.h"
#include "SiteServer.h"

#include <QFile>
#include <QHostAddress>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

using namespace quillet::sitesim;

namespace {

// Writes the reason and the usage line to standard error. It gives 2, the exit status for bad
// arguments; --help prints the same text but exits 0.
int usage(const char* why)
{
    std::fprintf(stderr,
        "quillet-sitesim: %s\nusage: quillet-sitesim [--address IP] [--port N] [--seed FILE.json] [--offset SECONDS] "
        "[--item-base URL] [--hang-max SECONDS]\n",
        why);
    return 2;
}

// Parses a base-ten 64-bit integer and stores it only when it lies within [min, max] inclusive;
// "65536" for --port is refused and leaves the target untouched.
bool readNumber(const char* text, qint64 min, qint64 max, qint64* out)
{
    bool ok = false;
    const qint64 n = QString::fromLocal8Bit(text).toLongLong(&ok);
    if (!ok || n < min || n > max)
        return false;
    *out = n;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qint64 port = 0;
    qint64 offset = 0;
    // Sixty seconds unless --hang-max says otherwise; it is stored in milliseconds as
    // site.hangMaxMs below.
    qint64 hangMax = 60;
    bool offsetGiven = false;
    QString seedPath;
    QString address = QStringLiteral("127.0.0.1");
    QString itemBase;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Every option except help takes a value, so an option given as the last argument, such as
        // a trailing "--port", is refused.
        const bool hasValue = i + 1 < argc;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            usage("the auction-site simulator");
            return 0;
        }
        if (!hasValue)
            return usage("missing value after an option");
        const char* value = argv[++i];
        if (arg == QLatin1String("--port")) {
            if (!readNumber(value, 0, 65535, &port))
                return usage("--port needs a number from 0 to 65535");
        } else if (arg == QLatin1String("--address")) {
            // An address of this machine's own, given as digits: nothing is looked up.
            QHostAddress parsed;
            if (!parsed.setAddress(QString::fromLocal8Bit(value)))
                return usage("--address needs an IP address");
            // The parsed spelling, not the typed text, is what bind() gets and what appears in the
            // printed base address.
            address = parsed.toString();
        } else if (arg == QLatin1String("--offset")) {
            // The limit is ten 365-day years in seconds, 315360000, in either direction.
            if (!readNumber(value, -10LL * 365 * 86400, 10LL * 365 * 86400, &offset))
                return usage("--offset needs a whole number of seconds");
            offsetGiven = true;
        } else if (arg == QLatin1String("--hang-max")) {
            if (!readNumber(value, 0, 3600, &hangMax))
                return usage("--hang-max needs seconds from 0 to 3600");
        } else if (arg == QLatin1String("--seed")) {
            seedPath = QString::fromLocal8Bit(value);
        } else if (arg == QLatin1String("--item-base")) {
            itemBase = QString::fromLocal8Bit(value);
            while (itemBase.endsWith(QLatin1Char('/')))
                itemBase.chop(1);
            if (!itemBase.startsWith(QLatin1String("http://")) && !itemBase.startsWith(QLatin1String("https://")))
                return usage("--item-base needs an http:// or https:// address");
        } else {
            return usage("unknown option");
        }
    }

    // Signals are taken by one thread with sigwait; block them everywhere else first.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    // This mask is set before Site and SiteServer exist, so every thread started later inherits
    // it, and only the sigwait below receives these signals; SIGHUP stops the server as well.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Site site;
    site.hangMaxMs = hangMax * 1000;
    site.clock.setOffsetSeconds(offset);
    if (!seedPath.isEmpty()) {
        QFile file(seedPath);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "quillet-sitesim: cannot read %s\n", qPrintable(seedPath));
            return 1;
        }
        QString error;
        // offsetGiven tells the seed loader whether --offset came from the command line; the clock
        // already carries that offset from the line above.
        if (!loadSeed(site, file.readAll(), &error, offsetGiven)) {
            std::fprintf(stderr, "quillet-sitesim: %s: %s\n", qPrintable(seedPath), qPrintable(error));
            return 1;
        }
    }
    // It is set after the seed loads, so a given --item-base replaces any value the seed stored.
    if (!itemBase.isEmpty())
        site.itemBase = itemBase;

    SiteServer server(site);
    // A port of 0 lets bind() choose a free port and return it; -1 means failure, and the program
    // exits 1.
    const int bound = server.bind(int(port), address);
    if (bound < 0) {
        std::fprintf(
            stderr, "quillet-sitesim: cannot listen on %s:%lld\n", qPrintable(address), static_cast<long long>(port));
        return 1;
    }
    std::printf("%s\n", qPrintable(site.ownBase));
    std::fflush(stdout);

    std::atomic<bool> signalled { false };
    // The mask is captured by value; the thread blocks until one of the three signals arrives,
    // then stop() makes serve() below return.
    std::thread signalWaiter([&server, &signalled, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.stop();
    });
    const bool served = server.serve();
    // serve() may also end on a socket failure; wake the waiter then.
    if (!signalled)
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
    // The waiter has returned either from a real signal or from the SIGTERM sent above, which
    // stays blocked here so only sigwait can take it.
    signalWaiter.join();
    return served || signalled ? 0 : 1;
}
