// A full refresh of the watch list (every row read from its item page, one
// after the other) on loopback, for 100 rows:
//  - Simulator: pages from an in-process simulator with 100 auctions (plain
//    and seller-box layouts, some with bids), as the end-to-end tests see them.
//  - FixedPages: the same pages, fetched once from the simulator, then served
//    as they are by a bare loopback server. What is left is the program's own
//    cost per row (transfer handling, parsing, writing the row).
// And how long the window would stall while a big item page is read.
#include "QtBenchmarkMain.h"

#include "SeedLoader.h"
#include "SiteServer.h"
#include "common/ProgramState.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "retrieval/ParsedItemPage.h"
#include "site/SiteAddresses.h"
#include "support/LoopbackHttpServer.h"
#include "support/TransferWait.h"
#include "watchlist/ItemUpdater.h"
#include "watchlist/WatchListModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <thread>

using namespace quillet;

namespace {

constexpr qint64 kFirstItem = 110200000001LL;

QByteArray seed(int auctions)
{
    QJsonArray list;
    for (int i = 0; i < auctions; ++i) {
        QJsonObject auction {
            { QStringLiteral("item"), kFirstItem + i },
            { QStringLiteral("title"), QStringLiteral("Benchmark lot %1, boxed").arg(i) },
            { QStringLiteral("seller"), QStringLiteral("seller_%1").arg(i % 7) },
            { QStringLiteral("start_price"), QStringLiteral("%1.00").arg(1 + i % 40) },
            { QStringLiteral("ends_in_seconds"), 86400 + i * 600 },
            { QStringLiteral("layout"), i % 4 == 3 ? QStringLiteral("seller_box") : QStringLiteral("plain") },
        };
        if (i % 2 == 0) {
            auction.insert(QStringLiteral("bids"),
                QJsonArray { QJsonObject { { QStringLiteral("user"), QStringLiteral("anna77") },
                    { QStringLiteral("max"), QStringLiteral("%1.00").arg(50 + i) } } });
        }
        list.append(auction);
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("auctions"), list } }).toJson(QJsonDocument::Compact);
}

QString itemNumber(int i)
{
    return QString::number(kFirstItem + i);
}

QString itemPageUrl(const QString& base, const QString& item)
{
    return siteAddress(base, QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&item="), item);
}

// An in-process simulator holding the benchmark's auctions.
class SimulatedSite final {
public:
    explicit SimulatedSite(int auctions)
        : m_server(m_site)
    {
        if (!sitesim::loadSeed(m_site, seed(auctions), &m_error))
            return;
        const int port = m_server.start(0);
        if (port < 0)
            m_error = QStringLiteral("the simulator did not start");
        else
            m_base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    }
    ~SimulatedSite() { m_server.stop(); }

    QString base() const { return m_base; }
    QString error() const { return m_error; }

private:
    sitesim::Site m_site;
    sitesim::SiteServer m_server;
    QString m_base;
    QString m_error;
};

// Everything the program's refresh needs, around one list of rows.
struct RefreshRig {
    explicit RefreshRig(int rows, std::function<QString(const QString&)> pageUrl)
    {
        transfer.setTimeoutMs(10'000);
        for (int i = 0; i < rows; ++i)
            model.appendRow(WatchRow::added(itemNumber(i), QStringLiteral("?"), QStringLiteral("?")));
        ItemUpdater::Hooks hooks;
        hooks.setStatus = [this](const QString& text) {
            lastStatus = text;
            if (text != ItemUpdater::kUpdating && refreshEnded)
                refreshEnded();
        };
        hooks.pageUrl = std::move(pageUrl);
        updater = std::make_unique<ItemUpdater>(model, transfer, programState, hooks);
    }

    NetworkSession session;
    HttpTransfer transfer { session };
    WatchListModel model;
    ProgramState programState;
    QString lastStatus;
    std::function<void()> refreshEnded;
    std::unique_ptr<ItemUpdater> updater;

    // One refresh, run to its end.
    void refresh()
    {
        QEventLoop loop;
        refreshEnded = [&loop] { loop.quit(); };
        updater->refreshRows();
        if (updater->running())
            loop.exec();
        refreshEnded = nullptr;
    }
};

void runRefreshes(benchmark::State& state, RefreshRig& rig)
{
    const int rows = rig.model.rowCount();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        rig.refresh();
        if (rig.lastStatus != ItemUpdater::kReady) {
            state.SkipWithError(qPrintable(QStringLiteral("the refresh ended with:") + rig.lastStatus));
            return;
        }
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    // Every row must have been read from its own page.
    for (int r = 1; r <= rows; ++r) {
        if (rig.model.cell(r, Column::UpdateState) != QLatin1String("R")
            || rig.model.cell(r, Column::Title) != QStringLiteral("Benchmark-lot-%1-boxed").arg(r - 1)) {
            state.SkipWithError(
                qPrintable(QStringLiteral("row %1 was not read: ").arg(r) + rig.model.cell(r, Column::Title)));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["ms_per_row"] = spent.count() / static_cast<double>(state.iterations() * rows);
}

void BM_FullRefresh_Simulator(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    SimulatedSite site(rows);
    if (site.base().isEmpty()) {
        state.SkipWithError(qPrintable(site.error()));
        return;
    }
    const QString base = site.base();
    RefreshRig rig(rows, [base](const QString& item) { return itemPageUrl(base, item); });
    runRefreshes(state, rig);
}
// A refresh here takes seconds, so this one gets a few of them whatever the
// command line asks.
BENCHMARK(BM_FullRefresh_Simulator)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void BM_FullRefresh_FixedPages(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    test::LoopbackHttpServer pages;
    {
        SimulatedSite site(rows);
        if (site.base().isEmpty()) {
            state.SkipWithError(qPrintable(site.error()));
            return;
        }
        NetworkSession session;
        HttpTransfer transfer(session);
        for (int i = 0; i < rows; ++i) {
            const HttpTransfer::Result page = test::fetchAndWait(transfer, itemPageUrl(site.base(), itemNumber(i)));
            if (!page.ok) {
                state.SkipWithError(qPrintable(QStringLiteral("fetching a page: ") + page.error));
                return;
            }
            pages.route("/aw-cgi/eBayISAPI.dll?ViewItem&item=" + itemNumber(i).toLatin1(),
                test::HttpResponse::page(page.body, "text/html; charset=windows-1252"));
        }
    }
    RefreshRig rig(rows, [&pages](const QString& item) { return itemPageUrl(pages.url({}), item); });
    runRefreshes(state, rig);
}
BENCHMARK(BM_FullRefresh_FixedPages)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// A big item page (the fields, then filler up to the size), read as the
// refresh reads one row, while a 5 ms timer stands for the window: its
// longest wait is how long the window would stall. At 4 MB the page is read
// (decoded and parsed on a worker thread); above it is refused unread.
// InlineParse is what decoding and parsing the same page costs where it runs.
QByteArray bigPage(qint64 bytes)
{
    const QByteArray fields = "<html><table><tr><td>Current bid:</td><td><b>US $5.00</b></td></tr>"
                              "<tr><td>History:</td><td><a href=\"x?ViewBids&amp;item=1\">2 bids</a></td></tr>"
                              "<tr><td>Time left:</td><td><b>1 day</b></td></tr>"
                              "<tr><td>End time:</td><td>Jan-15-27 18:30:00 PST</td></tr></table>";
    QByteArray page = fields;
    // Filler that keeps the parser busy: text, tags and entities.
    const QByteArray filler = "<p class=\"d\">Lot &amp; more <b>bold</b> text, seller notes &#8364; 12</p>\n";
    while (page.size() + filler.size() < bytes)
        page += filler;
    page += QByteArray(bytes - page.size(), ' ');
    return page;
}

// The page comes from a server on a thread of its own, as from another process.
class BigPageServer final {
public:
    explicit BigPageServer(const QByteArray& page)
        : m_page(page)
    {
        m_server.Get("/aw-cgi/eBayISAPI.dll", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_page.constData(), static_cast<size_t>(m_page.size()), "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BigPageServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    QByteArray m_page;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

void BM_BigPageStall(benchmark::State& state)
{
    BigPageServer server(bigPage(state.range(0)));
    RefreshRig rig(1, [&server](const QString& item) { return itemPageUrl(server.base(), item); });
    qint64 longestMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceLast;
        sinceLast.start();
        QTimer window;
        QObject::connect(&window, &QTimer::timeout, [&] { longestMs = std::max(longestMs, sinceLast.restart()); });
        window.start(5);
        rig.refresh();
        longestMs = std::max(longestMs, sinceLast.elapsed());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longestMs);
    state.counters["row_read"] = rig.model.cell(1, Column::UpdateState) == QLatin1String("R");
}
BENCHMARK(BM_BigPageStall)
    ->Arg(64 * 1024)
    ->Arg(ItemUpdater::kMaxPageBytes)
    ->Arg(20LL * 1024 * 1024)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_InlineParse(benchmark::State& state)
{
    const QByteArray page = bigPage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseItemPageBody(page));
}
BENCHMARK(BM_InlineParse)->Arg(ItemUpdater::kMaxPageBytes)->Arg(20LL * 1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quillet::bench::runQtBenchmarks(argc, argv);
}
