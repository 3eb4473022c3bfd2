// The real program on a long watch list, against the simulator (a process of
// its own, as for the end-to-end tests) holding the same auctions:
//  - Fill: from starting the program to every row read from its item page,
//    with the main window shown ("/show") and hidden (in the notification
//    area), for 200, 1,000 and 5,000 rows. The time is the iteration's;
//    after_running_s leaves out the start-up (up to the running line).
//  - IdleAndExit: with the window shown and every row read, the CPU of the
//    program's own process, and of its whole process tree (the browser
//    engine's processes too), over a minute, in percent of one core; then
//    the time from SIGTERM to the end of the process, which saves a list
//    whose every row was read since it was stored. For 50, 1,000 and 5,000 rows.
// Run it under a display (scripts/with-xvfb) for figures of a shown window;
// without one the program runs offscreen.
// Measured under Xvfb on a shared 8-core machine, load 1 to 15: Fill hidden
// 3.2 / 6.0 / 17.8 s, shown 1.7 / 3.7 / 12.4 s for 200 / 1,000 / 5,000 rows
// (shown took 1.9 times hidden at 1,000 rows before); idle CPU 0.57 / 0.30 /
// 0.32 % for 50 / 1,000 / 5,000 rows (12.6 to 13.9 % at 5,000 before), with no
// browser engine process in the tree; exit 53 / 548 / 179 ms (up to 1.1 s).
// Later, with the tick's further passes: idle 0.25 % at 5,000 rows (load 2.5),
// exit 166 to 188 ms at 5,000 rows (load 1 to 3).
#include "QtBenchmarkMain.h"

#include "store/SettingsStore.h"
#include "support/KeepAliveFetch.h"
#include "support/LongList.h"
#include "support/ProcessStats.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <memory>

using namespace quillet;
using namespace quillet::test;
using namespace quillet::bench;

namespace {

constexpr int kIdleSeconds = 60;

// The program started on a fresh store of `rows` unread rows.
class ProgramOnList final {
public:
    ProgramOnList(int rows, bool shown)
        : m_rows(rows)
        , m_sim(
              { QStringLiteral("--seed"), writeFile(m_env.root() + QStringLiteral("/seed.json"), longListSeed(rows)) })
    {
        if (!m_sim.started()) {
            m_error = QStringLiteral("the simulator did not start");
            return;
        }
        {
            SettingsStore store(m_env.storePath());
            storeLongList(store, rows, m_sim.base());
        }
        m_timer.start();
        // QUILLET_BENCH_WRAPPER runs the program inside a tool (e.g. "heaptrack -o /tmp/run").
        const QStringList inside
            = qEnvironmentVariable("QUILLET_BENCH_WRAPPER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // QUILLET_BENCH_PROGRAM names another build of the program, to set two builds side by side.
        m_program = std::make_unique<ProgramRun>(shown ? QStringList { QStringLiteral("/show") } : QStringList(),
            qEnvironmentVariable("QUILLET_BENCH_PROGRAM", builtBinary(QStringLiteral("src/quillet-sniper"))), false,
            inside);
        if (!m_program->waitUntilRunning())
            m_error = QStringLiteral("no running line: ") + m_program->errorOutput();
        m_runningAt = seconds();
    }

    const QString& error() const { return m_error; }
    SimRun& sim() { return m_sim; }
    // Site-clock milliseconds from the receipt of the first item page request
    // to that of the last, as seen while waiting; negative when none was seen.
    double itemReadSpanMs() const
    {
        return m_firstItemAtMs < 0 ? -1 : static_cast<double>(m_lastItemAtMs - m_firstItemAtMs);
    }
    // Seconds from the start to the running line.
    double runningAt() const { return m_runningAt; }
    ProgramRun& program() { return *m_program; }

    // Waits until every row has been read; the seconds since the start, or a
    // negative number when the rows were not all read in time. The site's log
    // is watched meanwhile (ten times a second), not the program, which a state
    // request would keep busy.
    double waitUntilAllRead(std::chrono::seconds limit)
    {
        QDeadlineTimer deadline(limit);
        while (pagesServed() < m_rows && !deadline.hasExpired())
            QThread::msleep(100);
        while (!deadline.hasExpired()) {
            if (rowsRead() == m_rows)
                return seconds();
            QThread::msleep(50);
        }
        return -1;
    }

private:
    double seconds() const { return static_cast<double>(m_timer.nsecsElapsed()) / 1e9; }

    // Item pages served so far, each counted once; the log is read from where
    // the last look ended.
    int pagesServed()
    {
        const QJsonArray entries = m_sim.get(QStringLiteral("requests?since=%1").arg(m_seenUpTo)).array();
        for (const QJsonValue& entry : entries) {
            if (entry[QStringLiteral("status")].toInt() == 0)
                break; // still being answered: looked at again next time
            m_seenUpTo = static_cast<qint64>(entry[QStringLiteral("seq")].toDouble());
            if (entry[QStringLiteral("status")].toInt() == 200
                && entry[QStringLiteral("target")].toString().startsWith(itemPagePath())) {
                m_served.insert(entry[QStringLiteral("target")].toString());
                const auto at = static_cast<qint64>(entry[QStringLiteral("at_ms")].toDouble());
                m_firstItemAtMs = m_firstItemAtMs < 0 ? at : std::min(m_firstItemAtMs, at);
                m_lastItemAtMs = std::max(m_lastItemAtMs, at);
            }
        }
        return static_cast<int>(m_served.size());
    }

    int rowsRead()
    {
        int read = 0;
        for (const QJsonValue& row : m_program->report()[QStringLiteral("rows")].toArray())
            read += row[QStringLiteral("A")].toString() == QLatin1String("R");
        return read;
    }

    int m_rows;
    TempEnvironment m_env;
    SimRun m_sim;
    qint64 m_seenUpTo = 0;
    QSet<QString> m_served;
    qint64 m_firstItemAtMs = -1;
    qint64 m_lastItemAtMs = -1;
    QElapsedTimer m_timer;
    double m_runningAt = 0;
    std::unique_ptr<ProgramRun> m_program;
    QString m_error;
};

void BM_Fill(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    double afterRunning = 0;
    for (auto _ : state) {
        ProgramOnList run(rows, shown);
        if (!run.error().isEmpty()) {
            state.SkipWithError(qPrintable(run.error()));
            break;
        }
        const double seconds = run.waitUntilAllRead(std::chrono::seconds(900));
        if (seconds < 0 || !run.program().terminate()) {
            state.SkipWithError("the rows were not all read");
            break;
        }
        state.SetIterationTime(seconds);
        afterRunning += seconds - run.runningAt();
    }
    // The same without the start-up itself: from the running line on.
    state.counters["after_running_s"]
        = afterRunning / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fill)
    ->ArgNames({ "rows", "shown" })
    ->ArgsProduct({ { 200, 1000, 5000 }, { 0, 1 } })
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The pace of a full read: the program's first reading of every unread row
// (hidden window), from its first item page request to its last as the site
// received them, against the same pages asked for one after another by a bare
// keep-alive loop in the same run, from the same simulator, timed from its
// first request to its last answer (bare socket calls, see KeepAliveFetch);
// then the same pages through a bare network manager, four at a time
// (qt_four_at_once_ms), which is what Qt's HTTP stack allows by itself.
// The loop was a network manager offering brotli before, which the simulator
// spent about 4 ms a page on: 6 ms a page against 0.25 ms for a Python
// http.client loop; the socket loop takes 0.12 to 0.24 ms a page.
// The refresh reads its rows one after another, one download at a time, so
// the program's pace is this loop's plus Qt's HTTP stack and the rows' own work.
// Measured on a shared 8-core machine, load 2.3 to 4.9, three runs: 1,000 rows
// 866 / 851 / 1054 ms, ratio 5.9 / 5.5 / 3.8; 5,000 rows 5020 / 4616 / 5473 ms,
// ratio 7.0 / 6.5 / 6.2. Qt's network thread reads the status line and headers
// one byte per read() call (about 120 calls a page) and hands every reply
// across threads; a trial with four pages on their way, each on a network
// manager of its own, gave 1.43 to 2.07, but a refresh keeps to one download
// at a time.
// With the item pages over the session's own kept connection (no Qt network
// thread, whole-buffer reads), the same day, before / after side by side at
// load 1.5 to 3.2: 1,000 rows 859 / 897 / 852 ms (ratio 5.6 / 6.2 / 5.6) then
// 247 / 245 / 275 ms (1.45 / 2.04 / 2.29); 5,000 rows 3880 / 3962 / 3727 ms
// (5.1 / 5.3 / 4.9) then 1274 / 1191 / 1383 ms (1.8 / 1.9 / 2.5). A profile
// of the rest, per page: the event loop's poll ~31 us, the request's write
// ~22 us (waking the site), parsing the page ~22 us, the row's colours as the
// transfer moves ~12 us, the list's change signals ~14 us, local-time
// conversions ~11 us (glibc looks at /etc/localtime on each), the reply's
// read and the transfer's own work ~25 us.
void BM_ReadPace(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ProgramOnList run(rows, false);
        if (!run.error().isEmpty() || run.waitUntilAllRead(std::chrono::seconds(900)) < 0) {
            state.SkipWithError("the rows were not all read");
            break;
        }
        const double program = run.itemReadSpanMs();
        if (!run.program().terminate()) {
            state.SkipWithError("the program did not end cleanly on SIGTERM");
            break;
        }
        // The loop's requests go to the same log, after the program's.
        QList<QUrl> pages;
        for (int i = 0; i < rows; ++i)
            pages.append(QUrl(run.sim().base() + itemPagePath() + QString::number(kFirstItem + i)));
        QElapsedTimer loop;
        loop.start();
        if (fetchInTurn(pages) < 0) {
            state.SkipWithError("the keep-alive loop failed");
            break;
        }
        const double floor = static_cast<double>(loop.nsecsElapsed()) / 1e6;
        // What Qt's HTTP stack alone does with the program's four pages at a time.
        const double qt = fetchWithQt(pages, 4) * 1000;
        state.SetIterationTime(program / 1000);
        state.counters["program_ms"] = program;
        state.counters["keep_alive_loop_ms"] = floor;
        state.counters["ratio"] = floor > 0 ? program / floor : 0;
        state.counters["qt_four_at_once_ms"] = qt;
        state.counters["ratio_to_qt"] = qt > 0 ? program / qt : 0;
    }
}
BENCHMARK(BM_ReadPace)->Arg(1000)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleAndExit(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ProgramOnList run(rows, true);
        if (!run.error().isEmpty() || run.waitUntilAllRead(std::chrono::seconds(900)) < 0) {
            state.SkipWithError("the rows were not all read");
            break;
        }
        // The last colours and the report's own cost settle first.
        QThread::sleep(3);
        const int pid = static_cast<int>(run.program().pid());
        CpuWindow tree;
        tree.begin(pid);
        const double ownBefore = cpuSeconds({ pid });
        QThread::sleep(kIdleSeconds);
        state.counters["idle_cpu_pct"] = (cpuSeconds({ pid }) - ownBefore) / tree.seconds() * 100;
        state.counters["idle_tree_cpu_pct"] = tree.percent();
        tree.printShares("idle");

        QElapsedTimer exit;
        exit.start();
        if (!run.program().terminate()) {
            state.SkipWithError("the program did not end cleanly on SIGTERM");
            break;
        }
        state.counters["exit_ms"] = static_cast<double>(exit.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(BM_IdleAndExit)->Arg(50)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Private memory (smaps_rollup Private_*) of the program with its window shown
// and every row read, for 0, 1,000 and 5,000 rows; the figure per row is the
// growth over the empty list, which is the floor measured in the same run.
// Measured on a shared 8-core machine: 3.20 / 3.90 KiB per row for 1,000 /
// 5,000 rows (load 10 to 12) before; 3.22 / 2.89 KiB (load 16) with the heap
// trimmed once the rows are read and no empty strings for the typed columns.
// A later run at load 18 gave 20.7 / 6.2 KiB: the empty program's own figure
// moved from 26 to 64 MiB between runs, so one run per size is not enough to
// tell a change of a few hundred bytes per row.
// QUILLET_BENCH_WRAPPER="env LD_PRELOAD=.../libheaptrack_preload.so
// DUMP_HEAPTRACK_OUTPUT=FILE" records the program's allocations.
double g_privateEmptyMiB = -1;

void BM_PrivateMemory(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ProgramOnList run(rows, true);
        if (!run.error().isEmpty() || (rows > 0 && run.waitUntilAllRead(std::chrono::seconds(900)) < 0)) {
            state.SkipWithError("the rows were not all read");
            break;
        }
        // The last paints and colours settle first.
        QThread::sleep(3);
        const double mib = privateMiB(static_cast<int>(run.program().pid()));
        if (!run.program().terminate()) {
            state.SkipWithError("the program did not end cleanly on SIGTERM");
            break;
        }
        state.counters["private_MiB"] = mib;
        if (rows == 0)
            g_privateEmptyMiB = mib;
        else if (g_privateEmptyMiB >= 0)
            state.counters["KiB_per_row"] = (mib - g_privateEmptyMiB) * 1024 / rows;
    }
}
BENCHMARK(BM_PrivateMemory)->Arg(0)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return quillet::bench::runQtBenchmarks(argc, argv);
}
