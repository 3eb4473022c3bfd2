// From launch to the clock line set and moving: the real program on a watch
// list of 1,000 rows, every site address pointing at an in-process simulator
// that answers each page only after 20 ms. The site clock is measured before
// the rows are read, so the clock line comes within the measurement's time,
// not after a share of the list.
// Counters (medians over the launches): clock_set_ms from the start of the
// process to the clock line showing a site time, running_ms to its running
// line (the floor: the program's own start-up in the same launch),
// rows_before_clock the item pages the site answered before the first time
// page was asked for, and moving (1 when the line's time then moved on).
// Measured on a shared 8-core machine, load 38 to 42: clock_set_ms 6,793 with
// running_ms 3,000 while the line waited for the beat's first tick; 5,839 with
// running_ms 4,525 once it was set as the measurement ended; no row read
// before the time page either way.
#include "QtBenchmarkMain.h"

#include "support/LongList.h"
#include "support/Median.h"
#include "support/ProgramRun.h"
#include "support/SlowSite.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <vector>

using namespace quillet;
using namespace quillet::test;
using namespace quillet::bench;

namespace {

constexpr int kPageMs = 20;
constexpr int kRows = 1000;
const QString kClockPrefix = QStringLiteral("Ebay Time: ");

QString clockLine(ProgramRun& program)
{
    return program.report()[QStringLiteral("clock")].toString();
}

// Item pages the site had answered before the first time page request.
int rowsBeforeClock(sitesim::Site& site)
{
    std::lock_guard<std::mutex> lock(site.mutex);
    int rows = 0;
    for (const sitesim::RequestLogEntry& entry : site.requests.entries()) {
        if (entry.target.contains(QLatin1String("EbayTime")))
            return rows;
        rows += entry.target.startsWith(itemPagePath()) ? 1 : 0;
    }
    return rows;
}

void BM_ClockFirst(benchmark::State& state)
{
    std::vector<double> clockSet;
    std::vector<double> running;
    std::vector<double> before;
    int moving = 0;
    int launches = 0;
    for (auto _ : state) {
        TempEnvironment env;
        SlowLongListSite site(kRows, kPageMs, env.storePath());
        if (!site.error().isEmpty()) {
            state.SkipWithError(qPrintable(site.error()));
            return;
        }
        QElapsedTimer timer;
        timer.start();
        ProgramRun program;
        if (!program.waitUntilRunning()) {
            state.SkipWithError("no running line");
            break;
        }
        running.push_back(static_cast<double>(timer.elapsed()));
        QString line;
        QDeadlineTimer deadline(std::chrono::seconds(60));
        while (!deadline.hasExpired()) {
            line = clockLine(program);
            if (line.startsWith(kClockPrefix) && line.size() > kClockPrefix.size())
                break;
            QThread::msleep(20);
        }
        const double setAt = static_cast<double>(timer.elapsed());
        if (deadline.hasExpired()) {
            state.SkipWithError("the clock line was never set");
            break;
        }
        state.SetIterationTime(setAt / 1000);
        clockSet.push_back(setAt);
        before.push_back(rowsBeforeClock(site.site()));
        QDeadlineTimer moveDeadline(std::chrono::seconds(5));
        while (!moveDeadline.hasExpired()) {
            if (clockLine(program) != line) {
                ++moving;
                break;
            }
            QThread::msleep(100);
        }
        ++launches;
        program.terminate();
        site.stop();
    }
    state.counters["clock_set_ms"] = median(clockSet);
    state.counters["running_ms"] = median(running);
    state.counters["rows_before_clock"] = median(before);
    state.counters["moving"] = launches > 0 ? static_cast<double>(moving) / launches : 0;
}
BENCHMARK(BM_ClockFirst)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The child programs inherit this: no display, no notification area.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return quillet::bench::runQtBenchmarks(argc, argv);
}
