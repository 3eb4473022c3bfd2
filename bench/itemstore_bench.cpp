// Saving and loading a watch list of 1,000 rows through a real store file, and
// the per-tick colouring and a header-click sort of such a list.
#include "store/SettingsStore.h"
#include "watchlist/ItemListStore.h"
#include "watchlist/ReadTimes.h"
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

void BM_SaveWatchList(benchmark::State& state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    WatchListModel model;
    model.setRows(rows(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ItemListStore::saveWatchList(model, store));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveWatchList)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadWatchList(benchmark::State& state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    WatchListModel model;
    model.setRows(rows(static_cast<int>(state.range(0))));
    ItemListStore::saveWatchList(model, store);
    WatchListModel loaded;
    for (auto _ : state) {
        ItemListStore::loadWatchList(loaded, store);
        benchmark::DoNotOptimize(loaded.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadWatchList)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the colouring timer does to the whole list on each tick.
void BM_ColourAll(benchmark::State& state)
{
    WatchListModel model;
    model.setRows(rows(static_cast<int>(state.range(0))));
    const QDateTime siteNow(QDate(2007, 1, 15), QTime(20, 0, 0));
    ReadTimes reads;
    for (int i = 1; i <= model.rowCount(); i += 2)
        reads.record(model.cell(i, Column::Item), siteNow);
    for (auto _ : state) {
        colourAll(model, QStringLiteral("anna77"), siteNow, reads);
        model.highlightRow(model.rowCount(), colorNumber(model.cell(model.rowCount(), Column::Color)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ColourAll)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_HeaderClick(benchmark::State& state)
{
    WatchListModel model;
    model.setRows(rows(static_cast<int>(state.range(0))));
    for (auto _ : state)
        model.headerClicked(7);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeaderClick)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
