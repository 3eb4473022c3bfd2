// What the snipe groups add to every pass of the two-second tick: the look
// for won groups and their armed rows (SnipeGroups::standDown), on lists of
// 1,000 and 5,000 rows.
//  - NoGroups: no row has a group, as on a list from before groups.
//  - Grouped: every other row is in one of 50 groups, one of them won; its
//    armed rows were stood down on the first pass, so each pass finds none.
// And a whole snipe pass (SnipeScheduler::checkSnipes) on lists of 1,000 and
// 5,000 rows of which 10 are armed, none due: SnipePass.
#include "bidding/SnipeGroups.h"
#include "bidding/SnipeScheduler.h"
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
        model.setCell(1, Column::Colour, QString::number(RowColours::kGreen));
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

void BM_SnipePass(benchmark::State& state)
{
    WatchListModel model;
    QList<WatchRow> list;
    const int rows = int(state.range(0));
    const QDateTime end(QDate(2030, 1, 1), QTime(12, 0, 0));
    for (int i = 0; i < rows; ++i) {
        WatchRow row = WatchRow::added(QString::number(100000 + i), QStringLiteral("Lamp"), QStringLiteral("$5.00"));
        row[Column::MyMaxBid] = i % (rows / 10) == 0 ? QStringLiteral("S: 20.00") : QStringLiteral("W: 0");
        row[Column::Ends] = QStringLiteral("3 days");
        row[Column::EndTime] = DateText::toCellText(end);
        list.append(row);
    }
    model.setRows(std::move(list));
    SnipeScheduler::Hooks hooks;
    hooks.leadSeconds = [] { return 10.0; };
    hooks.siteNow = [] { return QDateTime(QDate(2029, 12, 30), QTime(12, 0, 0)); };
    hooks.resynchronise = [] {};
    hooks.stopAfterWin = [] { return false; };
    hooks.bidRunning = [] { return false; };
    hooks.bidStatus = [] { return QString(); };
    hooks.setBidStatus = [](const QString&) {};
    hooks.setBusy = [](bool) {};
    int started = 0;
    hooks.startRun = [&started](const SnipeStart&) { ++started; };
    SnipeScheduler scheduler(model, hooks);
    for (auto _ : state)
        scheduler.checkSnipes();
    state.counters["started"] = double(started);
}

} // namespace

BENCHMARK(BM_SnipePass)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GroupPass, NoGroups, false)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GroupPass, Grouped, true)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
