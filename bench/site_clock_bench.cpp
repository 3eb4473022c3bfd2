// How closely the site clock's offset is measured, and how long a
// measurement takes, on loopback (a fresh clock each time, starting from 0):
//  - Simulator: the in-process simulator's official time page, its clock a
//    whole number of seconds ahead (the page shows whole seconds).
//  - LoopbackPage: a bare loopback server whose clock is 3 h 5.437 s ahead.
// Counters: median and worst error in ms, median and worst measurement time,
// downloads per measurement.
#include "QtBenchmarkMain.h"

#include "SiteServer.h"
#include "clock/SiteClock.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/LoopbackHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace quillet;

namespace {

// 10805 s is 3 h 5 s, a whole number of seconds, so the true offset in ms is this times 1000.
constexpr qint64 kSimulatorOffsetSeconds = 10805;
// The same 3 h 5 s plus 437 ms; the page shows whole seconds, so those 437 ms are never printed
// and must be inferred.
constexpr qint64 kPageOffsetMs = 10'805'437;
constexpr int kMeasurements = 20;

// Works on a copy, so the caller's order is kept. For {3, 1, 2, 4} it sorts to 1 2 3 4, n is 4,
// and the result is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Measures kMeasurements times against base, each on a fresh clock.
void measure(benchmark::State& state, const QString& base, qint64 trueOffsetMs)
{
    std::vector<double> errors;
    // Kept beside the absolute errors so the median shows which way the measurement leans.
    std::vector<double> signedErrors;
    std::vector<double> durations;
    int downloads = 0;
    for (auto _ : state) {
        // Results pile up across every benchmark iteration, and the counters are computed once at
        // the end.
        for (int i = 0; i < kMeasurements; ++i) {
            // A new session, transfer and clock for each measurement, so each one starts from
            // offset 0 and nothing is carried over from the previous one.
            NetworkSession session;
            HttpTransfer transfer(session);
            SiteClock clock(transfer);
            // Each time the transfer enters ResolvingHost, that counts as one download.
            QObject::connect(&transfer, &HttpTransfer::stateChanged,
                [&downloads](int s) { downloads += s == HttpTransfer::ResolvingHost ? 1 : 0; });
            clock.setTimeBase(base);
            QEventLoop loop;
            bool measured = false;
            // The loop is the context object, so the slot goes away with the loop at the end of
            // this measurement.
            QObject::connect(&clock, &SiteClock::synchronised, &loop, [&](bool ok) {
                measured = ok;
                loop.quit();
            });
            // A cap of 20 s on one measurement. If it fires, measured stays false and the
            // benchmark stops with an error.
            QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
            QElapsedTimer took;
            took.start();
            // Called only after the handlers and the timer are in place, so the time taken covers
            // the whole synchronisation.
            clock.synchronise();
            loop.exec();
            if (!measured) {
                state.SkipWithError("a measurement failed");
                return;
            }
            durations.push_back(static_cast<double>(took.elapsed()));
            // For example, a measured 10805400 against 10805437 gives 37 here and -37 in the
            // signed list.
            errors.push_back(static_cast<double>(std::llabs(clock.offsetMs() - trueOffsetMs)));
            signedErrors.push_back(static_cast<double>(clock.offsetMs() - trueOffsetMs));
        }
    }
    state.counters["median_error_ms"] = median(errors);
    state.counters["median_signed_error_ms"] = median(signedErrors);
    state.counters["worst_error_ms"] = *std::max_element(errors.begin(), errors.end());
    state.counters["median_duration_ms"] = median(durations);
    state.counters["worst_duration_ms"] = *std::max_element(durations.begin(), durations.end());
    // errors.size() is kMeasurements times the number of iterations, so this is the mean number of
    // downloads per measurement.
    state.counters["downloads"] = static_cast<double>(downloads) / static_cast<double>(errors.size());
}

void BM_SiteClockOffset_Simulator(benchmark::State& state)
{
    sitesim::Site site;
    site.clock.setOffsetSeconds(kSimulatorOffsetSeconds);
    sitesim::SiteServer server(site);
    const int port = server.start(0);
    if (port < 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    measure(state, QStringLiteral("http://127.0.0.1:%1").arg(port), kSimulatorOffsetSeconds * 1000);
    server.stop();
}
BENCHMARK(BM_SiteClockOffset_Simulator)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SiteClockOffset_LoopbackPage(benchmark::State& state)
{
    test::LoopbackHttpServer server;
    const QByteArray path = "/ws/eBayISAPI.dll?EbayTime";
    server.route(path, [](const test::HttpRequest&) {
        const QDateTime local = QDateTime::currentDateTime();
        // The local wall reading is relabelled as UTC, so addMSecs only shifts its fields, with no
        // zone conversion. The text then reads the local clock plus kPageOffsetMs.
        const QDateTime site = QDateTime(local.date(), local.time(), Qt::UTC).addMSecs(kPageOffsetMs);
        // The C locale gives English day and month names whatever the system locale is.
        const QString text = QLocale::c().toString(site, QStringLiteral("dddd, MMMM d, yyyy HH:mm:ss"));
        return test::HttpResponse::page("<p>The official eBay Time is now:</p><b>" + text.toLatin1() + " PST</b>");
    });
    measure(state, server.url(QString()), kPageOffsetMs);
}
BENCHMARK(BM_SiteClockOffset_LoopbackPage)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return quillet::bench::runQtBenchmarks(argc, argv);
}
