// Saving and loading the item list through the settings store.
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quillet;

namespace {

// The six value names written under each item key, in the order writeItemKeys fills them.
const QStringList kNames = { QStringLiteral("Item"), QStringLiteral("Title"), QStringLiteral("Bids"),
    QStringLiteral("Price"), QStringLiteral("Mybid"), QStringLiteral("Endtime") };

// As the list is saved: the old Items tree removed, every item written, one transaction.
void writeItemKeys(SettingsStore& store, int count)
{
    // Every delete and write below commits together at commit(), as one transaction.
    SettingsStore::Transaction transaction(store);
    // The store persists across iterations, so each timed write first removes the previous
    // iteration's items, and that deletion is part of the time.
    for (const QString& old : store.subkeys(Keys::kItems))
        store.deleteKey(Keys::item(old));
    store.deleteKey(Keys::kItems);
    for (int i = 0; i < count; ++i) {
        // Numbers start at 1000000000, so each has ten digits: i = 5 gives "1000000005".
        const QString number = QString::number(1000000000LL + i);
        const QString key = Keys::item(number);
        store.writeText(key, kNames[0], number);
        store.writeText(key, kNames[1], QStringLiteral("Brass lamp, early 1900s, working order #%1").arg(i));
        store.writeText(key, kNames[2], QString::number(i % 17));
        store.writeText(key, kNames[3], QStringLiteral("$%1.50").arg(i % 300));
        store.writeText(key, kNames[4], QStringLiteral("S: 25.00"));
        // Minutes are padded to two digits: i = 7 gives "10:07:00 PM".
        store.writeText(key, kNames[5], QStringLiteral("1/15/2031 10:%1:00 PM").arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    transaction.commit();
}

void BM_WriteItemKeys(benchmark::State& state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
        writeItemKeys(store, count);
    // Counts item keys, not the six values written under each.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteItemKeys)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadItemKeys(benchmark::State& state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    const int count = static_cast<int>(state.range(0));
    // Fills the store once, outside the timed loop.
    writeItemKeys(store, count);
    for (auto _ : state) {
        int read = 0;
        // Summing the lengths gives DoNotOptimize something that depends on every read.
        for (const QString& number : store.subkeys(Keys::kItems)) {
            for (const QString& name : kNames)
                read += static_cast<int>(store.readText(Keys::item(number), name).size());
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadItemKeys)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WritePreference(benchmark::State& state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    int i = 0;
    for (auto _ : state)
        store.writeText(Keys::kPref, QStringLiteral("AutoUpdate"), QString::number(++i % 2));
}
BENCHMARK(BM_WritePreference)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
