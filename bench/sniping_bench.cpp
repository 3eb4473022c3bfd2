// Sniping with the real program against the simulator, several programs side by
// side (each with its own store, folders and simulated site, whose clock runs
// 3 h 5 s ahead):
//  - SnipeTiming: ten snipes (lead 10 s, so each confirmation is due 12 s
//    before the end on the site's clock). Reported: how far each confirmation
//    landed from that moment on the site's own clock (median, worst), split
//    at the program's send (send_late, transit), and the floor of the
//    transit: a bare request on a connection of its own, once a second.
//  - alongside, for one of the snipers: CPU of all its processes (the program
//    and its browser engine's) over its countdown, and their PSS during it
//    and once its run has ended (the engine stays); and for a sixth program watching 50 rows and doing nothing else:
//    CPU over a minute once the rows are read, and PSS (no bid yet: no engine).
// CPU is in percent of one core, over a minute; PSS in MiB. One iteration
// takes about 3 min. Run it under a display (scripts/with-xvfb); without one
// the programs run offscreen.
// Measured under Xvfb on a shared 8-core machine, load 10 to 13: PSS idle with
// 50 rows 31.0 MiB (55.4 MiB when the browser engine started with the
// program), 100.7 MiB during a countdown, 88.4 MiB after the run.
// Snipe error beside 8 CPU burners, runs of the two builds taking turns: the
// browser posting the read form, load 10-14, median +28 / +28 / +32 ms, worst
// 92 / 114 / 116 ms (transit median 62-77 ms); the page submitting it, load
// 11-15, +62 / +76 ms, worst 248 / 301 ms (transit 104-106 ms), at load 9-11
// -2 to +31 ms, worst 92-171 ms. The floor's median 1-2 ms, worst 14-42 ms.
// No burners (load 1-7): both builds transit 35.5 ms median; the error,
// -6 and -14 ms median, worst 79 and 85 ms, is there mostly the program's
// reading of the site clock (-47 to +58 ms).
#include "QtBenchmarkMain.h"

#include "bidding/BidJournal.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/Median.h"
#include "support/ProcessStats.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>
#include <unistd.h>
#include <vector>

using namespace quillet;
using namespace quillet::test;
using namespace quillet::bench;

namespace {

constexpr int kOffset = 3 * 3600 + 5;
constexpr int kSnipers = 10;
constexpr int kIdleRows = 50;

QString siteTimeIn(int seconds)
{
    return QDateTime::currentDateTime().addSecs(kOffset + seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct Program {
    Program(const QByteArray& seed, const std::function<void(SettingsStore&)>& setUp)
    {
        sim = SimRun::seeded(env.root(), seed);
        if (!sim->started())
            return;
        {
            SettingsStore store(env.storePath());
            pointSitesAt(store, sim->base());
            writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna"));
            setUp(store);
        }
        // QUILLET_BENCH_PROGRAM: another build of the program, to set beside this one.
        run = std::make_unique<ProgramRun>(QStringList { QStringLiteral("/show") },
            qEnvironmentVariable("QUILLET_BENCH_PROGRAM", builtBinary(QStringLiteral("src/quillet-sniper"))));
        running = run->waitUntilRunning();
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
    std::unique_ptr<ProgramRun> run;
    bool running = false;
};

// A local time as the simulator counts its clock: the wall's reading, zone included.
qint64 localWallMs(const QDateTime& when)
{
    return when.toMSecsSinceEpoch() + qint64(when.offsetFromUtc()) * 1000;
}

// The send of the run on the item as the journal has it: its local time and
// the program's reading of the site's time then, in the simulator's ms.
struct JournalSend {
    qint64 localMs = -1;
    qint64 siteMs = -1;
};

JournalSend journalSend(const TempEnvironment& env, const QString& item)
{
    QFile file(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The line written before the confirmation left.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const std::optional<BidRecord> record = BidJournal::readLine(line);
        if (!record || record->item != item || record->kind != RecordKind::Sending)
            continue;
        const auto wallMs = [](const QDateTime& when) { return when.isValid() ? localWallMs(when) : qint64(-1); };
        return { wallMs(record->localTime), wallMs(record->siteTime) };
    }
    return {};
}

// The floor of the way to the site under the same load: a bare request on a
// connection of its own, as a confirmation opens one (the site closes idle
// ones after seconds). Its local send time, for the site's receipt.
qint64 sendProbe(const QString& base, int serial)
{
    const QUrl url(base);
    QTcpSocket socket;
    const qint64 sentAt = localWallMs(QDateTime::currentDateTime());
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(5000))
        return -1;
    socket.write(QStringLiteral("GET /probe?n=%1 HTTP/1.1\r\nHost: %2\r\nConnection: close\r\n\r\n")
                     .arg(serial)
                     .arg(url.authority())
                     .toLatin1());
    socket.waitForBytesWritten(5000);
    while (socket.waitForReadyRead(5000))
        socket.readAll();
    return sentAt;
}

// Milliseconds from each probe's send to its receipt on the site's clock.
std::vector<double> probeTransits(SimRun& sim, const std::map<int, qint64>& sent)
{
    std::vector<double> transits;
    for (const QJsonValue& r : sim.get(QStringLiteral("requests")).array()) {
        const QString target = r[QStringLiteral("target")].toString();
        if (!target.startsWith(QLatin1String("/probe?n=")))
            continue;
        const auto it = sent.find(target.mid(9).toInt());
        if (it != sent.end())
            transits.push_back(r[QStringLiteral("at_ms")].toDouble() - (double(it->second) + kOffset * 1000.0));
    }
    return transits;
}

QJsonObject firstRow(const QJsonObject& report)
{
    return report.value(QStringLiteral("rows")).toArray().first().toObject();
}

void BM_SnipeTiming(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        std::vector<std::unique_ptr<Program>> programs;
        for (int i = 0; i < kSnipers; ++i) {
            const QString item = QString::number(5001 + i);
            const QByteArray seed = QStringLiteral(R"({ "offset_seconds": %1,
                "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
                "auctions": [ { "item": %2, "title": "Brass Telescope", "start_price": "10.00", "ends_at": "%3",
                  "bidders": [ { "user": "rival_ruth", "max": "20.00", "seconds_before_end": 60 } ] } ] })")
                                        .arg(kOffset)
                                        .arg(item, siteTimeIn(150))
                                        .toUtf8();
            programs.push_back(std::make_unique<Program>(seed, [&](SettingsStore& store) {
                writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
                store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("S: 30.00"));
            }));
        }
        QJsonArray idleAuctions;
        for (int i = 0; i < kIdleRows; ++i) {
            idleAuctions.append(QJsonObject { { QStringLiteral("item"), 6001 + i },
                { QStringLiteral("title"), QStringLiteral("Idle lot %1").arg(i) },
                { QStringLiteral("ends_in_seconds"), 172800 + i * 60 } });
        }
        const QByteArray idleSeed = QJsonDocument(
            QJsonObject { { QStringLiteral("offset_seconds"), kOffset },
                { QStringLiteral("auctions"),
                    idleAuctions } }).toJson(QJsonDocument::Compact);
        programs.push_back(std::make_unique<Program>(idleSeed, [&](SettingsStore& store) {
            for (int i = 0; i < kIdleRows; ++i)
                store.writeText(Keys::item(QString::number(6001 + i)), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
        }));
        for (const auto& p : programs) {
            if (!p->running) {
                state.SkipWithError("a program or simulator did not start");
                return;
            }
        }
        Program& idle = *programs.back();
        Program& watched = *programs.front();

        CpuWindow countdownCpu;
        double countdownCpuPercent = -1;
        double runPss = -1;
        CpuWindow idleCpu;
        double idleCpuPercent = -1;
        double idlePss = -1;
        double afterBidPss = -1;
        std::vector<bool> done(kSnipers, false);
        std::map<int, qint64> probes; // serial → local send time
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 240'000) {
            // The sniper watched for CPU: a minute of its countdown, during
            // which it is not asked for reports (they cost CPU of their own).
            if (!countdownCpu.begun()) {
                const QString status = watched.run->report()[QStringLiteral("status3")].toString();
                if (status.startsWith(QLatin1String(" Counting Down: ")))
                    countdownCpu.begin(static_cast<int>(watched.run->pid()));
            } else if (countdownCpuPercent < 0 && countdownCpu.seconds() >= 60) {
                countdownCpuPercent = countdownCpu.percent();
                countdownCpu.printShares("countdown");
                runPss = pssMiB(processTree(static_cast<int>(watched.run->pid())));
                if (!watched.run->report()[QStringLiteral("status3")].toString().startsWith(
                        QLatin1String(" Counting Down: ")))
                    countdownCpuPercent = -2; // the countdown was over before the minute was
            }

            // The idle one: a minute once every row has been read.
            if (!idleCpu.begun()) {
                int read = 0;
                for (const QJsonValue& row : idle.run->report()[QStringLiteral("rows")].toArray())
                    read += row[QStringLiteral("A")].toString() == QLatin1String("R");
                if (read == kIdleRows)
                    idleCpu.begin(static_cast<int>(idle.run->pid()));
            } else if (idleCpuPercent < 0 && idleCpu.seconds() >= 60) {
                idleCpuPercent = idleCpu.percent();
                idleCpu.printShares("idle");
                idlePss = pssMiB(processTree(static_cast<int>(idle.run->pid())));
            }

            bool all = true;
            for (int i = 0; i < kSnipers; ++i) {
                if (i == 0 && countdownCpu.begun() && countdownCpuPercent == -1) {
                    all = false;
                    continue;
                }
                if (!done[i])
                    done[i] = firstRow(programs[i]->run->report())[QStringLiteral("My Max Bid")].toString().startsWith(
                        QLatin1String("E: "));
                // The engine stays once started: its share after the run has ended.
                if (i == 0 && done[i] && afterBidPss < 0)
                    afterBidPss = pssMiB(processTree(static_cast<int>(watched.run->pid())));
                all = all && done[i];
            }
            if (all && idleCpuPercent >= 0 && countdownCpuPercent != -1)
                break;
            const int serial = int(probes.size());
            if (const qint64 at = sendProbe(programs.front()->sim->base(), serial); at >= 0)
                probes[serial] = at;
            QThread::msleep(1000);
        }

        // Each error is split at the program's send (the journal's local time):
        // how late the send left against the site's moment, and its way from
        // there to the site's arrival.
        std::vector<double> errors;
        std::vector<double> transits;
        std::vector<double> sendLates;
        for (int i = 0; i < kSnipers; ++i) {
            const QString item = QString::number(5001 + i);
            const QJsonObject auction = programs[i]->sim->get(QStringLiteral("auctions/") + item).object();
            const JournalSend send = journalSend(programs[i]->env, item);
            for (const QJsonValue& bid : programs[i]->sim->get(QStringLiteral("bids")).array()) {
                if (bid[QStringLiteral("source")].toString() != QLatin1String("web"))
                    continue;
                const double endMs = auction[QStringLiteral("end_ms")].toDouble();
                const double atMs = bid[QStringLiteral("at_ms")].toDouble();
                const double error = 12000 - (endMs - atMs); // > 0: later than the planned moment
                errors.push_back(error);
                if (send.localMs < 0) {
                    std::fprintf(stderr, "snipe %s error %+.0f ms (no send in the journal)\n", qPrintable(item), error);
                    continue;
                }
                const double sentAt = double(send.localMs) + kOffset * 1000.0;
                transits.push_back(atMs - sentAt);
                sendLates.push_back(sentAt - (endMs - 12000));
                std::fprintf(stderr,
                    "snipe %s error %+.0f ms = send %+.0f ms after the moment + %.0f ms to the site"
                    " (program's site clock %+.0f ms)\n",
                    qPrintable(item), error, sendLates.back(), transits.back(),
                    send.siteMs < 0 ? 0.0 : double(send.siteMs) - sentAt);
            }
        }
        if (static_cast<int>(errors.size()) != kSnipers) {
            state.SkipWithError("not every snipe reached the site");
            return;
        }
        std::vector<double> magnitudes;
        for (double e : errors)
            magnitudes.push_back(std::abs(e));
        state.counters["snipes"] = static_cast<double>(errors.size());
        state.counters["median_error_ms"] = median(errors);
        state.counters["worst_error_ms"] = *std::max_element(magnitudes.begin(), magnitudes.end());
        state.counters["median_send_late_ms"] = median(sendLates);
        state.counters["median_transit_ms"] = median(transits);
        state.counters["worst_transit_ms"]
            = transits.empty() ? 0.0 : *std::max_element(transits.begin(), transits.end());
        const std::vector<double> floor = probeTransits(*programs.front()->sim, probes);
        state.counters["floor_median_transit_ms"] = median(floor);
        state.counters["floor_worst_transit_ms"] = floor.empty() ? 0.0 : *std::max_element(floor.begin(), floor.end());
        state.counters["countdown_cpu_pct"] = countdownCpuPercent;
        state.counters["run_pss_mib"] = runPss;
        state.counters["after_bid_pss_mib"] = afterBidPss;
        state.counters["idle50_cpu_pct"] = idleCpuPercent;
        state.counters["idle50_pss_mib"] = idlePss;
        for (auto it = programs.rbegin(); it != programs.rend(); ++it) {
            (*it)->run->terminate();
            it->reset();
        }
    }
}

// Two armed rows in one program, ending `gap` seconds apart.
void BM_PairTiming(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int gap = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const QStringList items { QStringLiteral("7001"), QStringLiteral("7002") };
        const QByteArray seed = QStringLiteral(R"({ "offset_seconds": %1,
            "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
            "auctions": [ { "item": 7001, "title": "First", "start_price": "10.00", "ends_at": "%2" },
                          { "item": 7002, "title": "Second", "start_price": "10.00", "ends_at": "%3" } ] })")
                                    .arg(kOffset)
                                    .arg(siteTimeIn(140), siteTimeIn(140 + gap))
                                    .toUtf8();
        Program program(seed, [&](SettingsStore& store) {
            writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
            for (const QString& item : items)
                store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("S: 30.00"));
        });
        if (!program.running) {
            state.SkipWithError("the program or simulator did not start");
            return;
        }
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 240'000) {
            int ended = 0;
            for (const QJsonValue& row : program.run->report()[QStringLiteral("rows")].toArray())
                ended += row[QStringLiteral("My Max Bid")].toString().startsWith(QLatin1String("E: "));
            if (ended == 2)
                break;
            QThread::msleep(1000);
        }
        std::vector<double> errors;
        for (const QJsonValue& bid : program.sim->get(QStringLiteral("bids")).array()) {
            if (bid[QStringLiteral("source")].toString() != QLatin1String("web"))
                continue;
            const QString item = bid[QStringLiteral("item")].toVariant().toString();
            const QJsonObject auction = program.sim->get(QStringLiteral("auctions/") + item).object();
            const double early = auction[QStringLiteral("end_ms")].toDouble() - bid[QStringLiteral("at_ms")].toDouble();
            errors.push_back(12000 - early);
            std::fprintf(stderr, "pair %d s: item %s error %+.0f ms\n", gap, qPrintable(item), 12000 - early);
        }
        if (errors.size() != 2) {
            state.SkipWithError("not both snipes reached the site");
            return;
        }
        state.counters["first_error_ms"] = errors[0];
        state.counters["second_error_ms"] = errors[1];
        state.counters["worst_error_ms"] = std::max(std::abs(errors[0]), std::abs(errors[1]));
        program.run->terminate();
    }
}

} // namespace

BENCHMARK(BM_PairTiming)->Arg(0)->Arg(10)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SnipeTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    return quillet::bench::runQtBenchmarks(argc, argv);
}
