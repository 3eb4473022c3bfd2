// The simulator's own cost per request as its auctions grow: item pages per
// second, fetched one after another over a keep-alive connection from the
// in-process simulator holding 50, 5,000 and 20,000 auctions (each with a
// scripted competitor near its end), cycling through every auction.
// Counter pages_per_s; ratio_to_50 is that figure over the one at 50 auctions
// in the same run (the floor), so 1.0 means a request costs the same. On a
// loaded machine the loopback round trip dominates that figure, so Advance
// also times the house's own step that every request takes (nothing due).
// Measured on a shared 8-core machine, load 26 to 32: Advance 294 ns / 68 us /
// 348 us for 50 / 5,000 / 20,000 auctions when every request walked every
// auction, 4 ns at each size with the auctions indexed by their next script;
// ItemPages about 170 to 240 pages/s at every size, bound by the loopback
// round trip at that load (ratio_to_50 0.68 / 0.77 before, 1.37 / 1.29 after).
// Those 170 to 240 pages/s were not the round trip: the fetch loop offered
// brotli, which the simulator spent about 4 ms a page on. With no brotli and
// a bare socket loop asking for plain pages: 6,400 / 5,600 / 8,500 pages/s
// for 50 / 5,000 / 20,000 auctions at load 4 to 10 (ratio_to_50 0.89 / 1.33).
#include "QtBenchmarkMain.h"

#include "AuctionHouse.h"
#include "SeedLoader.h"
#include "SiteServer.h"
#include "support/KeepAliveFetch.h"
#include "support/LongList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

using namespace quillet;
using namespace quillet::bench;

namespace {

constexpr int kPages = 3000;

std::map<int, double>& pagesPerSecond()
{
    static std::map<int, double> figures;
    return figures;
}

// The long list's seed with a competitor on every auction, due ten seconds before its end.
QByteArray seedWithCompetitors(int count)
{
    QJsonObject seed = QJsonDocument::fromJson(longListSeed(count)).object();
    QJsonArray auctions = seed.value(QStringLiteral("auctions")).toArray();
    for (QJsonValueRef value : auctions) {
        QJsonObject auction = value.toObject();
        auction.insert(QStringLiteral("bidders"),
            QJsonArray { QJsonObject { { QStringLiteral("user"), QStringLiteral("late_lou") },
                { QStringLiteral("max"), QStringLiteral("40.00") }, { QStringLiteral("seconds_before_end"), 10 } } });
        value = auction;
    }
    seed.insert(QStringLiteral("auctions"), auctions);
    return QJsonDocument(seed).toJson(QJsonDocument::Compact);
}

void BM_ItemPages(benchmark::State& state)
{
    const int auctions = static_cast<int>(state.range(0));
    sitesim::Site site;
    QString error;
    if (!sitesim::loadSeed(site, seedWithCompetitors(auctions), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    sitesim::SiteServer server(site);
    const int port = server.start(0);
    if (port < 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    QList<QUrl> pages;
    for (int i = 0; i < kPages; ++i)
        pages.append(QUrl(QStringLiteral("http://127.0.0.1:%1%2%3")
                              .arg(port)
                              .arg(itemPagePath())
                              .arg(kFirstItem + (i * 7919LL) % auctions)));
    double rate = 0;
    for (auto _ : state) {
        const double seconds = fetchInTurn(pages);
        if (seconds <= 0) {
            state.SkipWithError("a page failed");
            break;
        }
        state.SetIterationTime(seconds);
        rate = kPages / seconds;
    }
    server.stop();
    pagesPerSecond()[auctions] = rate;
    state.counters["pages_per_s"] = rate;
    if (pagesPerSecond().count(50) != 0 && rate > 0)
        state.counters["ratio_to_50"] = rate / pagesPerSecond()[50];
}
BENCHMARK(BM_ItemPages)->Arg(50)->Arg(5000)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Advance(benchmark::State& state)
{
    const int auctions = static_cast<int>(state.range(0));
    sitesim::AuctionHouse house;
    for (int i = 0; i < auctions; ++i) {
        sitesim::Auction auction;
        auction.item = kFirstItem + i;
        auction.endMs = 1'000'000'000LL + i * 97'000LL;
        auction.scripted.push_back({ QStringLiteral("late_lou"), 4000, auction.endMs - 10'000 });
        house.add(std::move(auction));
    }
    qint64 now = 0;
    for (auto _ : state)
        house.advance(++now);
}
BENCHMARK(BM_Advance)->Arg(50)->Arg(5000)->Arg(20000);

} // namespace

int main(int argc, char** argv)
{
    return quillet::bench::runQtBenchmarks(argc, argv);
}
