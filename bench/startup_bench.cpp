// Start-up of the real program: from starting the quillet-sniper process to its
// "running" line, with a watch list of 200 rows and with an empty one. Every
// site address points at an in-process simulator on loopback (so the clock
// read at start-up gets a real answer), or at a closed loopback port.
// One warm-up launch first (the first one in a fresh folder creates files),
// then each iteration is one launch, ended with SIGTERM and waited for. Besides
// the mean, the median, the fastest and the slowest launch are reported.
// FillFromSimulatedSite: from starting the program to every one of 200 rows
// read from the simulator's item pages (watched through the state report).
#include "QtBenchmarkMain.h"

#include "SeedLoader.h"
#include "SiteServer.h"
#include "common/DateText.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <mutex>
#include <vector>

using namespace quillet;
using namespace quillet::test;

namespace {

constexpr int kLaunches = 25;

struct Launch {
    bool ok = false;
    double seconds = 0;
    QString error;
};

// Starts the program, waits for its running line on stderr, then ends it with
// SIGTERM and waits for a clean exit. Timed: start to running line.
Launch launch()
{
    Launch result;
    QProcess program;
    program.setStandardInputFile(QProcess::nullDevice());
    program.setStandardOutputFile(QProcess::nullDevice());
    // Wake on every line the program writes on stderr, not on a polling period.
    program.setReadChannel(QProcess::StandardError);
    QByteArray errorText;

    const auto started = std::chrono::steady_clock::now();
    program.start(builtBinary(QStringLiteral("src/quillet-sniper")), {});
    QDeadlineTimer deadline(std::chrono::seconds(30));
    bool running = false;
    while (!running && !deadline.hasExpired() && program.state() != QProcess::NotRunning) {
        if (program.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) {
            errorText += program.readAllStandardError();
            running = errorText.contains("Quillet Sniper running");
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!running) {
        program.kill();
        program.waitForFinished(5000);
        result.error = QStringLiteral("no running line: ") + QString::fromLocal8Bit(errorText);
        return result;
    }

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    if (!program.waitForFinished(20000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        program.kill();
        program.waitForFinished(5000);
        result.error = QStringLiteral("did not end cleanly on SIGTERM: ") + QString::fromLocal8Bit(errorText);
        return result;
    }
    result.ok = true;
    return result;
}

void writeSites(SettingsStore& store, const QString& base)
{
    for (const char* role : { "Item", "Time", "Bid", "SignIn", "Search" })
        store.writeText(Keys::kSites, QString::fromLatin1(role), base);
}

void writeRows(SettingsStore& store, int count)
{
    const QDateTime end = QDateTime::currentDateTime().addDays(2);
    SettingsStore::Transaction batch(store);
    for (int i = 0; i < count; ++i) {
        const QString item = QString::number(110100000001LL + i);
        const QString key = Keys::item(item);
        store.writeText(key, QStringLiteral("Item"), item);
        store.writeText(key, QStringLiteral("Title"), QStringLiteral("Watched item number %1").arg(i));
        store.writeText(key, QStringLiteral("Bids"), QString::number(i % 13));
        store.writeText(key, QStringLiteral("Price"), QStringLiteral("US $%1.50").arg(5 + i % 90));
        store.writeText(key, QStringLiteral("Mybid"), i % 4 == 0 ? QStringLiteral("S: 99.00") : QStringLiteral("W: 0"));
        store.writeText(key, QStringLiteral("Endtime"), DateText::toCellText(end.addSecs(i * 97LL)));
    }
    batch.commit();
}

// A loopback port nobody listens on: bound once to learn a free number, then closed.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    if (n == 0)
        return 0;
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

enum class SiteKind { Simulator, ClosedPort };

void runStartup(benchmark::State& state, SiteKind site)
{
    const int rows = static_cast<int>(state.range(0));
    TempEnvironment env;

    sitesim::Site simSite;
    sitesim::SiteServer server(simSite);
    QString base;
    if (site == SiteKind::Simulator) {
        const int port = server.start(0);
        if (port < 0) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    } else {
        base = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    }
    {
        // A set-up user: without a login the program asks for one first.
        SettingsStore store(env.storePath());
        writeSites(store, base);
        writeRows(store, rows);
        if (!writeLogin(store, QStringLiteral("anna77"), QStringLiteral("bench-pass"))) {
            state.SkipWithError("could not store the login");
            return;
        }
    }

    if (const Launch warmUp = launch(); !warmUp.ok) {
        state.SkipWithError(qPrintable(warmUp.error));
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const Launch one = launch();
        if (!one.ok) {
            state.SkipWithError(qPrintable(one.error));
            break;
        }
        state.SetIterationTime(one.seconds);
        times.push_back(one.seconds);
    }
    if (!times.empty()) {
        state.counters["median_ms"] = median(times) * 1e3;
        state.counters["min_ms"] = *std::min_element(times.begin(), times.end()) * 1e3;
        state.counters["max_ms"] = *std::max_element(times.begin(), times.end()) * 1e3;
    }

    // The list must have survived every launch (the program saves it on the way out).
    SettingsStore store(env.storePath());
    if (store.subkeys(Keys::kItems).size() != rows)
        state.SkipWithError("the watch list changed size across launches");
    // And every launch must have read the site's clock from the simulator.
    if (site == SiteKind::Simulator) {
        server.stop();
        std::lock_guard<std::mutex> lock(simSite.mutex);
        const auto& log = simSite.requests.entries();
        const auto clockReads = std::count_if(log.begin(), log.end(),
            [](const sitesim::RequestLogEntry& e) { return e.target.contains(QLatin1String("EbayTime")); });
        if (clockReads < static_cast<long>(times.size()) + 1)
            state.SkipWithError("the program did not read the simulated site's clock at start-up");
    }
}

void BM_StartupSimulatedSite(benchmark::State& state)
{
    runStartup(state, SiteKind::Simulator);
}
void BM_StartupClosedPort(benchmark::State& state)
{
    runStartup(state, SiteKind::ClosedPort);
}

void launches(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(200)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_StartupSimulatedSite)->Apply(launches);
BENCHMARK(BM_StartupClosedPort)->Apply(launches);

QByteArray fillSeed(int auctions)
{
    QJsonArray list;
    for (int i = 0; i < auctions; ++i) {
        list.append(QJsonObject { { QStringLiteral("item"), 110100000001LL + i },
            { QStringLiteral("title"), QStringLiteral("Watched item number %1").arg(i) },
            { QStringLiteral("ends_in_seconds"), 86400 + i * 97 } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("auctions"), list } }).toJson(QJsonDocument::Compact);
}

int rowsRead(const QJsonObject& report)
{
    int read = 0;
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray())
        read += row[QStringLiteral("A")].toString() == QLatin1String("R");
    return read;
}

void BM_FillFromSimulatedSite(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    TempEnvironment env;
    sitesim::Site simSite;
    QString error;
    if (!sitesim::loadSeed(simSite, fillSeed(rows), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    sitesim::SiteServer server(simSite);
    const int port = server.start(0);
    if (port < 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        {
            // A fresh list each time: every row waits for its first read.
            QFile::remove(env.storePath());
            SettingsStore store(env.storePath());
            writeSites(store, QStringLiteral("http://127.0.0.1:%1").arg(port));
            writeRows(store, rows);
            if (!writeLogin(store, QStringLiteral("anna77"), QStringLiteral("bench-pass"))) {
                state.SkipWithError("could not store the login");
                break;
            }
        }
        const auto started = std::chrono::steady_clock::now();
        ProgramRun program;
        // State requests only once it runs: before main() a signal would end it.
        if (!program.waitUntilRunning()) {
            state.SkipWithError(qPrintable(QStringLiteral("no running line: ") + program.errorOutput()));
            break;
        }
        QDeadlineTimer deadline(std::chrono::seconds(600));
        int read = 0;
        while (read < rows && !deadline.hasExpired()) {
            read = rowsRead(program.report());
            if (read < rows)
                QThread::msleep(20);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (read < rows || !program.terminate()) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 of %2 rows read").arg(read).arg(rows)));
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    server.stop();
    if (!times.empty())
        state.counters["median_ms"] = median(times) * 1e3;
}
BENCHMARK(BM_FillFromSimulatedSite)->Arg(200)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The child programs inherit this: no display, no notification area.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return quillet::bench::runQtBenchmarks(argc, argv);
}
