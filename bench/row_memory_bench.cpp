// Private memory (smaps_rollup Private_*) of the watch list as the program
// holds it: rows loaded from the store (with the store's image), the main
// window shown on them, then every row read once as a page read writes it,
// its read time kept and its time left counted. Each row count is measured in
// a fresh process of this benchmark (--rows N); the figure per row is the
// growth over the empty list, measured in the same run.
// Run it under heaptrack with --rows N to see what each row holds.
// Measured on a shared 8-core machine: 1.03 / 2.22 KiB per row for 1,000 /
// 5,000 rows (load 5.6) with a string slot for every column; 0.87 / 2.05 KiB
// (load 14) with slots for the text columns only. Of it, at 5,000 rows: the
// row itself (~360 bytes), the store's image (~300 bytes of hash node and
// its key and values), the read texts (~300 bytes), the counted time left.
#include "common/DateText.h"
#include "shell/MainWindow.h"
#include "store/SettingsStore.h"
#include "support/LongList.h"
#include "support/ProcessStats.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace quillet;
using namespace quillet::bench;

namespace {

char* g_self = nullptr;

// The list of `rows` rows, shown and read; prints the private MiB.
int measureOnce(int rows)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    storeLongList(store, rows, QStringLiteral("http://127.0.0.1:9"));
    WatchListModel model;
    ItemStoreMirror mirror(store);
    mirror.load(model);
    MainWindow window(model);
    window.show();
    QCoreApplication::processEvents();

    ReadTimes reads;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 1; i <= model.rowCount(); ++i) {
        const QDateTime end = now.addSecs(86'400 + 97 * i);
        model.setCells(i,
            { { Column::Title, QStringLiteral("Watched item number %1").arg(i) },
                { Column::Bids, QString::number(i % 13) }, { Column::Price, QStringLiteral("US $%1.50").arg(i % 90) },
                { Column::Ends, QStringLiteral("1d %1h %2m").arg(i % 24).arg(i % 60) },
                { Column::EndTime, DateText::toCellText(end) },
                { Column::UpdateState, QString::fromLatin1(UpdateLetter::kRead) },
                { Column::DateOrder, DateText::toDateOrder(end) },
                { Column::HighBidder, QStringLiteral("bidder%1").arg(i % 500) } });
        reads.record(model.row(i).item(), now);
    }
    model.showTimeLeft(DateText::wallClockMs(now.addSecs(30)));
    mirror.save(model);
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    // Private_Clean holds the store's file as read through its mapping: pages
    // the system can drop at any time. The dirty part is what the rows hold.
    const int self = static_cast<int>(::getpid());
    std::printf("%.3f %.3f\n", privateMiB(self), smapsMiB(self, "Private_Dirty"));
    std::fflush(stdout);
    // No teardown: under heaptrack, what is still held shows as leaked, by where it was made.
    std::_Exit(0);
}

struct Private {
    double all = -1;
    double dirty = -1;
};

Private measureInChild(int rows)
{
    QProcess child;
    child.start(QString::fromLocal8Bit(g_self), { QStringLiteral("--rows"), QString::number(rows) });
    if (!child.waitForFinished(300'000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2)
        return {};
    return { figures[0].toDouble(), figures[1].toDouble() };
}

void BM_RowMemory(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Private empty = measureInChild(0);
        const Private full = measureInChild(rows);
        if (empty.all < 0 || full.all < 0) {
            state.SkipWithError("a measuring process failed");
            break;
        }
        state.counters["empty_MiB"] = empty.all;
        state.counters["private_MiB"] = full.all;
        state.counters["KiB_per_row"] = (full.all - empty.all) * 1024 / rows;
        state.counters["dirty_KiB_per_row"] = (full.dirty - empty.dirty) * 1024 / rows;
    }
}
BENCHMARK(BM_RowMemory)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_self = argv[0];
    if (argc == 3 && qstrcmp(argv[1], "--rows") == 0) {
        QApplication app(argc, argv);
        return measureOnce(QByteArray(argv[2]).toInt());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
