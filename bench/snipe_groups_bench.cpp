// What the snipe groups add to every pass of the two-second tick: the look
// for won groups and their armed rows (SnipeGroups::standDown), on lists of
// 1,000 and 5,000 rows.
//  - NoGroups: no row has a group, as on a list from before groups.
//  - Grouped: every other row is in one of 50 groups, one of them won; its
//    armed rows were stood down on the first pass, so each pass finds none.
#include "bidding/SnipeGroups.h"
#include "watchlist/WatchListModel.h"

#include <benchmark/benchmark.h>

using namespace quillet;

namespace {

void fill(WatchListModel& model, int rows, bool grouped)
{
    QList<WatchRow> list;
    list.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        WatchRow row = WatchRow::added(QString::number(100000 + i), QStringLiteral("Lamp"), QStringLiteral("$5.00"));
        row[Column::MyMaxBid] = QStringLiteral("S: 20.00");
        if (grouped && i % 2 == 0)
            row[Column::Group] = QStringLiteral("Group %1").arg(i % 100 / 2);
        list.append(row);
    }
    model.setRows(std::move(list));
    if (grouped)
        model.setCell(1, Column::Color, QString::number(RowColor::kGreen));
}

void BM_GroupPass(benchmark::State& state, bool grouped)
{
    WatchListModel model;
    fill(model, int(state.range(0)), grouped);
    const QStringList first = SnipeGroups::standDown(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(SnipeGroups::standDown(model));
    state.counters["stood_down_first"] = double(first.size());
}

} // namespace

BENCHMARK_CAPTURE(BM_GroupPass, NoGroups, false)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GroupPass, Grouped, true)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
