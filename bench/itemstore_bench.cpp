// The watch list at 200, 1,000 and 5,000 rows, through a real store file:
//  - Load: the list read from the store at start-up.
//  - SaveWhole: the list written into an empty store (the first save ever).
//  - SaveAfterRefresh: the exit after every row's bids and price changed, and
//    SaveUnchanged: the exit after nothing changed (the program's own mirror).
//  - AddOneRow: one add by number, as the button does it (sorted place, saved).
//  - ColourTick: the colouring timer's pass over every row, at the sizes
//    around the old 4,096-entry cache too; TwoSecondTick: the other timer's
//    passes over every row; HeaderClick: a sort by end time.
//  - TimeLeftTick: the two-second tick counting every read row's time left down.
// Measured on a shared 8-core machine, load 4 to 12 (medians, 200 / 1,000 /
// 5,000 rows): AddOneRow 0.20 / 0.96 / 6.2 ms (each save wrote the whole list
// before: 12 / 63 / 340 ms); SaveAfterRefresh 1.3 / 7.7 / 63 ms; ColourTick at
// 4,096 / 4,098 rows 0.065 / 0.092 ms (2.9 / 58 ms before).
#include "bidding/SnipeScheduler.h"
#include "common/Clock.h"
#include "retrieval/RetrySchedule.h"
#include "store/SettingsStore.h"
#include "watchlist/AddItem.h"
#include "watchlist/ItemListStore.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/ListSaver.h"
#include "watchlist/PendingRows.h"
#include "watchlist/ReadTimes.h"
#include "watchlist/RemoveItem.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quillet;

namespace {

QList<WatchRow> rows(int count)
{
    QList<WatchRow> list;
    const QDateTime end(QDate(2007, 1, 15), QTime(18, 30, 0));
    for (int i = 0; i < count; ++i) {
        WatchRow row = WatchRow::added(QString::number(3014567890LL + i), QStringLiteral("Some item title %1").arg(i),
            QStringLiteral("US $12.50"));
        row[Column::Bids] = QString::number(i % 17);
        row[Column::MyMaxBid] = QStringLiteral("S: 20.00");
        row[Column::EndTime] = DateText::toCellText(end.addSecs(i * 60));
        list.append(row);
    }
    return list;
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
}

// A store file holding the list, and the program's mirror of it.
struct StoredList {
    explicit StoredList(int count)
        : store(dir.filePath(QStringLiteral("settings.db")))
        , mirror(store)
    {
        model.setRows(rows(count));
        mirror.save(model);
    }
    QTemporaryDir dir;
    SettingsStore store;
    ItemStoreMirror mirror;
    WatchListModel model;
};

void BM_Load(benchmark::State& state)
{
    StoredList list(static_cast<int>(state.range(0)));
    WatchListModel loaded;
    for (auto _ : state) {
        ItemStoreMirror(list.store).load(loaded);
        benchmark::DoNotOptimize(loaded.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Load)->Apply(sizes);

void BM_SaveWhole(benchmark::State& state)
{
    WatchListModel model;
    model.setRows(rows(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
        ItemStoreMirror mirror(store);
        state.ResumeTiming();
        benchmark::DoNotOptimize(mirror.save(model));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveWhole)->Apply(sizes);

void BM_SaveAfterRefresh(benchmark::State& state)
{
    StoredList list(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 1; i <= list.model.rowCount(); ++i) {
            list.model.setCell(i, Column::Bids, QString::number(round));
            list.model.setCell(i, Column::Price, QStringLiteral("US $%1.00").arg(round));
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.mirror.save(list.model));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveAfterRefresh)->Apply(sizes);

void BM_SaveUnchanged(benchmark::State& state)
{
    StoredList list(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.mirror.save(list.model));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveUnchanged)->Apply(sizes);

void BM_AddOneRow(benchmark::State& state)
{
    StoredList list(static_cast<int>(state.range(0)));
    list.model.headerClicked(7); // by end time, as users sort
    ListSaver saver(
        Clock::system(), { [&list](QString* reason) { return list.mirror.save(list.model, reason); }, {}, {} });
    for (auto _ : state) {
        addItem(list.model, saver, QStringLiteral("110000000001"), QStringLiteral("?"), QStringLiteral("?"));
        state.PauseTiming();
        removeSelected(list.model, saver, list.model.findRowOfItem(QStringLiteral("110000000001")));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddOneRow)->Apply(sizes);

// What the colouring timer does to the whole list on each tick, once the
// colours have settled: every row judged, the last one repainted.
void BM_ColourTick(benchmark::State& state)
{
    WatchListModel model;
    model.setRows(rows(static_cast<int>(state.range(0))));
    const QDateTime siteNow(QDate(2007, 1, 15), QTime(20, 0, 0));
    ReadTimes reads;
    for (int i = 1; i <= model.rowCount(); i += 2)
        reads.record(model.cell(i, Column::Item), siteNow);
    for (auto _ : state) {
        colourAll(model, QStringLiteral("anna77"), siteNow, reads);
        model.highlightRow(model.rowCount(), colourOfCell(model.cell(model.rowCount(), Column::Colour)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ColourTick)->Arg(50)->Arg(1000)->Arg(4096)->Arg(4098)->Arg(5000)->Unit(benchmark::kMillisecond);

// Every row read, ending a minute apart: each tick moves the clock two
// seconds, so the rows under an hour change their text and the rest are
// passed over; what the view is told is counted.
void BM_TimeLeftTick(benchmark::State& state)
{
    WatchListModel model;
    QList<WatchRow> list = rows(static_cast<int>(state.range(0)));
    for (WatchRow& row : list)
        row[Column::Ends] = QStringLiteral("read");
    model.setRows(list);
    qint64 told = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&told] { ++told; });
    // The hour before the first end, over and over: the list stays running.
    const qint64 startMs = DateText::wallClockMs(QDateTime(QDate(2007, 1, 15), QTime(17, 30, 0)));
    model.showTimeLeft(startMs);
    told = 0;
    qint64 tick = 0;
    for (auto _ : state)
        model.showTimeLeft(startMs + (++tick % 1800) * 2000);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["told_per_tick"] = static_cast<double>(told) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimeLeftTick)->Apply(sizes);

// What the two-second tick does to the whole list besides reading a row: the
// rows whose final page is due, the next row due, and the snipe check (every
// fourth row armed, none due), on a list whose every row has been read.
void BM_TwoSecondTick(benchmark::State& state)
{
    WatchListModel model;
    QList<WatchRow> list = rows(static_cast<int>(state.range(0)));
    for (qsizetype i = 0; i < list.size(); ++i) {
        list[i][Column::UpdateState] = QStringLiteral("R");
        list[i][Column::MyMaxBid] = i % 4 == 0 ? QStringLiteral("S: 20.00") : QStringLiteral("W: 0");
    }
    model.setRows(list);
    const QDateTime siteNow(QDate(2007, 1, 14), QTime(20, 0, 0)); // a day before the first end
    ReadTimes reads;
    RetrySchedule retries;
    SnipeScheduler::Hooks hooks;
    hooks.leadSeconds = [] { return 90.0; };
    hooks.siteNow = [siteNow] { return siteNow; };
    hooks.resynchronise = [] {};
    hooks.stopAfterWin = [] { return false; };
    hooks.bidRunning = [] { return false; };
    hooks.bidStatus = [] { return QString(); };
    hooks.setBidStatus = [](const QString&) {};
    hooks.setBusy = [](bool) {};
    hooks.startRun = [](const SnipeStart&) {};
    SnipeScheduler snipes(model, hooks);
    for (auto _ : state) {
        snipes.checkSnipes();
        benchmark::DoNotOptimize(markFinalReadsPending(model, reads, siteNow));
        benchmark::DoNotOptimize(nextDueRow(model, retries));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TwoSecondTick)->Arg(50)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_HeaderClick(benchmark::State& state)
{
    WatchListModel model;
    model.setRows(rows(static_cast<int>(state.range(0))));
    for (auto _ : state)
        model.headerClicked(7);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeaderClick)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
