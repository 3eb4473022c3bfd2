// What the real program costs while it only waits, against the simulator (a
// process of its own), in percent of one core, each beside its floor measured
// over the same stretch of time: a bare Qt Widgets program with its window
// shown (bench/bare_widgets_program /show), started at the same moment.
//  - Countdown: one armed row, the window shown; from the first " Counting
//    Down: " status on, the program and its browser engine's processes over
//    kCountdownSeconds, with no state report asked for meanwhile. Then the bid
//    must still reach the site; its distance from the planned moment on the
//    site's clock is reported (error_ms, > 0: late).
//  - Idle: 50, 1,000 and 5,000 rows, the window shown, every row read; the
//    program's whole process tree over kIdleSeconds.
// Each process's share is printed on stderr. Run it under a display
// (scripts/with-xvfb) for figures of a shown window.
// QUILLET_BENCH_WRAPPER runs the program inside a tool, e.g. "perf record -D
// 30000 -g -o FILE --" (the figures are then the tool's); QUILLET_BENCH_PROGRAM
// names another build of the program, to set two builds side by side.
// Measured under Xvfb on a shared 8-core machine, this build and the one
// before it run side by side (load 5.7 to 8.3), floor 0.00 % throughout:
// countdown 1.37 % (program 1.07 %) against 1.97 % (program 1.72 %) before;
// idle 0.32 / 0.22 / 0.40 % for 50 / 1,000 / 5,000 rows against 0.30 / 0.25 /
// 0.55 % before. Before any change, alone at load 7: countdown 2.32 %, of
// which 0.9 % were software GL threads composing the browser window. Side by
// side again at load 0.1 to 1.0: countdown 1.07 % (program 0.92 %) against
// 1.85 % (program 1.70 %); idle 0.22 / 0.25 / 0.32 % for both builds.
// One run per figure moves a lot at these levels: the same build idle on 50
// rows gave 0.12 % in another run (perf, sampling it meanwhile, agreed), and
// 0.70 % in one at load 13.
// With the colouring tick resting through turns that change no colour, side
// by side with the build before (load 0.7 to 3.9): the main thread woke 1.07 /
// 1.10 / 1.02 times a second at 50 / 1,000 / 5,000 rows against 1.92 before;
// idle 0.12 / 0.12 / 0.15 % against 0.15 / 0.17 / 0.27 %.
#include "QtBenchmarkMain.h"

#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/LongList.h"
#include "support/ProcessStats.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <cstdio>
#include <memory>

using namespace quillet;
using namespace quillet::test;
using namespace quillet::bench;

namespace {

constexpr int kCountdownSeconds = 40;
constexpr int kIdleSeconds = 40;
constexpr int kOffset = 3 * 3600 + 5;

// The floor: a bare Widgets program, its window shown.
std::unique_ptr<ProgramRun> startFloor()
{
    auto floor = std::make_unique<ProgramRun>(
        QStringList { QStringLiteral("/show") }, builtBinary(QStringLiteral("bench/bare_widgets_program")));
    if (!floor->waitUntilRunning())
        floor.reset();
    return floor;
}

std::unique_ptr<ProgramRun> startProgram()
{
    const QStringList inside
        = qEnvironmentVariable("QUILLET_BENCH_WRAPPER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString binary
        = qEnvironmentVariable("QUILLET_BENCH_PROGRAM", builtBinary(QStringLiteral("src/quillet-sniper")));
    return std::make_unique<ProgramRun>(QStringList { QStringLiteral("/show") }, binary, false, inside);
}

// How often the program's main thread has gone to sleep and been woken: its
// voluntary context switches so far.
double mainThreadSwitches(int pid)
{
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    return 0;
}

// CPU of the program's tree and of the floor over the same seconds.
void measureBesideFloor(benchmark::State& state, int programPid, int seconds, const char* what)
{
    const std::unique_ptr<ProgramRun> floor = startFloor();
    if (!floor) {
        state.SkipWithError("the bare program did not start");
        return;
    }
    // The floor's own start-up settles first.
    QThread::sleep(2);
    const double ownBefore = cpuSeconds({ programPid });
    const double switchesBefore = mainThreadSwitches(programPid);
    CpuWindow tree;
    tree.begin(programPid);
    CpuWindow bare;
    bare.begin(static_cast<int>(floor->pid()));
    QThread::sleep(static_cast<unsigned long>(seconds));
    state.counters["program_cpu_pct"] = (cpuSeconds({ programPid }) - ownBefore) / tree.seconds() * 100;
    state.counters["main_wakeups_per_s"] = (mainThreadSwitches(programPid) - switchesBefore) / tree.seconds();
    state.counters["tree_cpu_pct"] = tree.percent();
    state.counters["floor_cpu_pct"] = bare.percent();
    state.counters["processes"] = static_cast<double>(tree.tree().size());
    tree.printShares(what);
    bare.printShares("floor");
    floor->terminate();
}

void BM_Countdown(benchmark::State& state)
{
    for (auto _ : state) {
        TempEnvironment env;
        const QString item = QStringLiteral("5001");
        // The run starts two minutes and the lead time before the end: the
        // countdown lasts well over the measured stretch.
        const QByteArray seed = QStringLiteral(R"({ "offset_seconds": %1,
            "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
            "auctions": [ { "item": %2, "title": "Brass Telescope", "start_price": "10.00", "ends_at": "%3" } ] })")
                                    .arg(kOffset)
                                    .arg(item,
                                        QDateTime::currentDateTime()
                                            .addSecs(kOffset + 140)
                                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                    .toUtf8();
        const std::unique_ptr<SimRun> sim = SimRun::seeded(env.root(), seed);
        if (!sim->started()) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        {
            SettingsStore store(env.storePath());
            pointSitesAt(store, sim->base());
            writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna"));
            writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
            store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("S: 30.00"));
        }
        const std::unique_ptr<ProgramRun> run = startProgram();
        ProgramRun& program = *run;
        if (!program.waitUntilRunning()) {
            state.SkipWithError("the program did not start");
            return;
        }
        QDeadlineTimer counting(std::chrono::seconds(120));
        bool countingDown = false;
        while (!countingDown && !counting.hasExpired()) {
            countingDown
                = program.report()[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: "));
            if (!countingDown)
                QThread::msleep(500);
        }
        if (!countingDown) {
            state.SkipWithError("no countdown");
            return;
        }
        measureBesideFloor(state, static_cast<int>(program.pid()), kCountdownSeconds, "countdown");
        if (!program.report()[QStringLiteral("status3")].toString().startsWith(QLatin1String(" Counting Down: "))) {
            state.SkipWithError("the countdown ended before the measure did");
            return;
        }
        // The bid still lands: once, on the moment (the end less 10 s less the 2 s the site allows).
        QDeadlineTimer landing(std::chrono::seconds(150));
        QJsonArray bids;
        while (!landing.hasExpired()) {
            bids = sim->get(QStringLiteral("bids")).array();
            if (!bids.isEmpty())
                break;
            QThread::msleep(1000);
        }
        if (bids.size() != 1) {
            state.SkipWithError("the bid did not reach the site");
            return;
        }
        const QJsonObject auction = sim->get(QStringLiteral("auctions/") + item).object();
        state.counters["error_ms"]
            = 12000 - (auction[QStringLiteral("end_ms")].toDouble() - bids.first()[QStringLiteral("at_ms")].toDouble());
        program.terminate();
    }
}
BENCHMARK(BM_Countdown)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Idle(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TempEnvironment env;
        SimRun sim(
            { QStringLiteral("--seed"), writeFile(env.root() + QStringLiteral("/seed.json"), longListSeed(rows)) });
        if (!sim.started()) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        {
            SettingsStore store(env.storePath());
            storeLongList(store, rows, sim.base());
        }
        const std::unique_ptr<ProgramRun> run = startProgram();
        ProgramRun& program = *run;
        if (!program.waitUntilRunning()) {
            state.SkipWithError("the program did not start");
            return;
        }
        QDeadlineTimer deadline(std::chrono::seconds(600));
        int read = 0;
        while (read < rows && !deadline.hasExpired()) {
            QThread::msleep(1000);
            read = 0;
            for (const QJsonValue& row : program.report()[QStringLiteral("rows")].toArray())
                read += row[QStringLiteral("A")].toString() == QLatin1String("R");
        }
        if (read < rows) {
            state.SkipWithError("the rows were not all read");
            return;
        }
        // The last colours and the report's own cost settle first.
        QThread::sleep(3);
        measureBesideFloor(state, static_cast<int>(program.pid()), kIdleSeconds, "idle");
        program.terminate();
    }
}
BENCHMARK(BM_Idle)->Arg(50)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return quillet::bench::runQtBenchmarks(argc, argv);
}
