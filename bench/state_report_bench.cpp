// The state report (SIGUSR1) on the window's thread, for lists of 1,000 and
// 5,000 rows loaded from a store as at start-up:
//  - WholeReport: building the whole report text, which is what the window's
//    thread paid for each report before (the floor this is measured against);
//  - WindowThreadShare: what printStateReport costs the window's thread now
//    (a snapshot; the text is built and written on a thread of its own).
// stderr goes to /dev/null.
// Measured on a shared 8-core machine, load 23: WholeReport 54 / 557 ms,
// WindowThreadShare 0.25 / 0.28 ms for 1,000 / 5,000 rows.
#include "shell/MainWindow.h"
#include "shell/StateReport.h"
#include "store/SettingsStore.h"
#include "support/LongList.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace quillet;
using namespace quillet::bench;

namespace {

struct Window {
    explicit Window(int rows)
    {
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        storeLongList(store, rows, QStringLiteral("http://127.0.0.1:9"));
        ItemStoreMirror(store).load(model);
        window = std::make_unique<MainWindow>(model);
    }
    QTemporaryDir dir;
    WatchListModel model;
    std::unique_ptr<MainWindow> window;
};

void BM_WholeReport(benchmark::State& state)
{
    Window w(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(stateReport(*w.window, w.model, nullptr));
}
BENCHMARK(BM_WholeReport)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_WindowThreadShare(benchmark::State& state)
{
    Window w(static_cast<int>(state.range(0)));
    for (auto _ : state)
        printStateReport(*w.window, w.model, nullptr, nullptr, {});
}
BENCHMARK(BM_WindowThreadShare)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    // The reports' writer may still be busy at the end: stderr stays closed off.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
