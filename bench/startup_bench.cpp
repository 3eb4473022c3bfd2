// Start-up of the real program: from starting the quillet-sniper process to its
// "running" line (its event loop runs), with watch lists of 0, 200, 1,000 and
// 5,000 rows, every site address pointing at an in-process simulator that
// answers each page only after 20 ms. BareProgram is the yardstick: a Qt
// Widgets program linked with the same libraries that makes one window and
// runs its event loop.
// One warm-up launch first (the first one in a fresh folder creates files),
// then each iteration is one launch, ended with SIGTERM and waited for. Besides
// the mean, the median, the fastest and the slowest launch are reported.
// Measured under Xvfb on a shared 8-core machine, load 11 to 15: medians
// 712 / 624 / 885 / 1,221 ms for 0 / 200 / 1,000 / 5,000 rows against 893 ms
// for the bare program (before, start-up waited for the first reading of
// every row: 30 s with 5,000 rows).
// With the list's load streamed from the store (no copy of the whole level,
// shared value names and "?" cells, the store's image filed at the first
// save) and each icon's picture read once, side by side with the build
// before (BM_StartupOtherBuild), load 3.9 to 4.2, medians of 25: 5,000 rows
// 207 / 211 ms against 281 / 275 ms before; 0 rows 155 / 169 against
// 192 / 183 ms; the bare program 136 / 128 ms. A launch's own profile at
// 5,000 rows: the loader before main as much as the bare program's, then
// the list's load (35 to 40 ms, some 1,250 page faults), the main window's
// widgets, fonts and icons (20 to 25 ms) and the store's opening (8 ms).
#include "QtBenchmarkMain.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/Median.h"
#include "support/ProgramRun.h"
#include "support/SlowSite.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <vector>

using namespace quillet;
using namespace quillet::test;
using namespace quillet::bench;

namespace {

constexpr int kLaunches = 25;
constexpr int kPageMs = 20;

struct Launch {
    bool ok = false;
    double seconds = 0;
    QString error;
};

// Starts the binary, waits for its running line on stderr, then ends it with
// SIGTERM and waits for a clean exit. Timed: start to running line.
Launch launch(const QString& binary)
{
    Launch result;
    QProcess program;
    program.setStandardInputFile(QProcess::nullDevice());
    program.setStandardOutputFile(QProcess::nullDevice());
    // Wake on every line the program writes on stderr, not on a polling period.
    program.setReadChannel(QProcess::StandardError);
    QByteArray errorText;

    const auto started = std::chrono::steady_clock::now();
    program.start(binary, {});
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

void runLaunches(benchmark::State& state, const QString& binary)
{
    if (const Launch warmUp = launch(binary); !warmUp.ok) {
        state.SkipWithError(qPrintable(warmUp.error));
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const Launch one = launch(binary);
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
}

void startupSlowSite(benchmark::State& state, const QString& binary)
{
    const int rows = static_cast<int>(state.range(0));
    TempEnvironment env;
    SlowLongListSite site(rows, kPageMs, env.storePath());
    if (!site.error().isEmpty()) {
        state.SkipWithError(qPrintable(site.error()));
        return;
    }
    runLaunches(state, binary);
    site.stop();
    // The list must have survived every launch (the program saves it on the way out).
    SettingsStore store(env.storePath());
    if (store.subkeys(Keys::kItems).size() != rows)
        state.SkipWithError("the watch list changed size across launches");
}

void BM_StartupSlowSite(benchmark::State& state)
{
    startupSlowSite(state, builtBinary(QStringLiteral("src/quillet-sniper")));
}
BENCHMARK(BM_StartupSlowSite)
    ->Arg(0)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(kLaunches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// QUILLET_BENCH_PROGRAM names another build of the program, launched the same
// way in the same run, to set two builds side by side.
void BM_StartupOtherBuild(benchmark::State& state)
{
    const QString other = qEnvironmentVariable("QUILLET_BENCH_PROGRAM");
    if (other.isEmpty()) {
        state.SkipWithError("QUILLET_BENCH_PROGRAM names no other build");
        return;
    }
    startupSlowSite(state, other);
}
BENCHMARK(BM_StartupOtherBuild)
    ->Arg(0)
    ->Arg(5000)
    ->Iterations(kLaunches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StartupBareProgram(benchmark::State& state)
{
    TempEnvironment env;
    runLaunches(state, builtBinary(QStringLiteral("bench/bare_widgets_program")));
}
BENCHMARK(BM_StartupBareProgram)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The child programs inherit this: no display, no notification area.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return quillet::bench::runQtBenchmarks(argc, argv);
}
