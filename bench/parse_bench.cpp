// Item page parser throughput: a realistic page of about 50 KB, and 10 MB pages
// built to make a careless parser go quadratic.
#include "common/Windows1252.h"
#include "site/DateReaders.h"
#include "site/ItemPage.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <random>

using namespace quillet;

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(QUILLET_SOURCE_DIR "/tests/fixtures/pages/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A page of the usual shape: head and scripts, the item table, then a long seller description
// with tables, links and mis-decoded characters, then the footer.
QString realisticPage()
{
    QByteArray page = "<html><head><title>eBay: Blue Glass Vase</title>\r\n";
    for (int i = 0; i < 40; ++i)
        page += "<script type=\"text/javascript\">var vi" + QByteArray::number(i)
            + "={n:0,ok:true};function f(a,b){return a<b?a:b;}</script>\r\n";
    page += fixture("plain.html");
    while (page.size() < 50 * 1024) {
        page += "<p><font face=\"Arial\" size=\"2\">Lovely hand-blown glass \xc2\xa0vase, no chips or cracks. "
                "Shipping to US and Canada only. Please see my other items!</font></p>\r\n"
                "<table width=\"100%\"><tr><td><img src=\"http://pics.ebaystatic.com/aw/pics/s.gif\" "
                "width=\"1\" height=\"1\"></td><td><a href=\"http://cgi.ebay.com/ws/eBayISAPI.dll?"
                "ViewItem&amp;item=4242\">Similar item</a></td></tr></table>\r\n";
    }
    page += "<div id=\"footer\">Copyright &copy; 1995-2007 eBay Inc.</div></body></html>\r\n";
    return decodeWindows1252(page);
}

// Near-miss markup and unclosed tags all the way, every marker at the very end.
QString hostilePage()
{
    QByteArray page;
    const QByteArray chunk = "<time left<b bid <td history: viewbids&amp;item <span userid end time <b";
    while (page.size() < 10 * 1024 * 1024)
        page += chunk;
    page += fixture("highbidder.html");
    return decodeWindows1252(page);
}

// One 10 MB end date field with no month in it, and blanks to fold all along.
QString longFieldPage()
{
    QByteArray page = "Time left: <b>1 day</b> End time:";
    while (page.size() < 10 * 1024 * 1024)
        page += "  <td>  12:00  </td>\r\n";
    page += " PST";
    return decodeWindows1252(page);
}

QString randomPage()
{
    std::mt19937 random(42);
    QByteArray page(10 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : page)
        c = static_cast<char>(random() & 0xff);
    return decodeWindows1252(page);
}

void runParse(benchmark::State& state, const QString& page)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseItemPage(page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["page_bytes"] = static_cast<double>(page.size());
}

void BM_ParseRealistic50K(benchmark::State& state)
{
    static const QString page = realisticPage();
    if (parseItemPage(page).price != QStringLiteral("US $12.50"))
        state.SkipWithError("the realistic page does not parse as expected");
    runParse(state, page);
}
BENCHMARK(BM_ParseRealistic50K);

void BM_ParseHostile10M(benchmark::State& state)
{
    static const QString page = hostilePage();
    if (parseItemPage(page).highBidder != QStringLiteral("me_buyer"))
        state.SkipWithError("the hostile page does not parse as expected");
    runParse(state, page);
}
BENCHMARK(BM_ParseHostile10M)->Unit(benchmark::kMillisecond);

void BM_ParseLongField10M(benchmark::State& state)
{
    static const QString page = longFieldPage();
    runParse(state, page);
}
BENCHMARK(BM_ParseLongField10M)->Unit(benchmark::kMillisecond);

void BM_ParseRandom10M(benchmark::State& state)
{
    static const QString page = randomPage();
    runParse(state, page);
}
BENCHMARK(BM_ParseRandom10M)->Unit(benchmark::kMillisecond);

void BM_ItemEndDate(benchmark::State& state)
{
    const QString text = QStringLiteral("Jan-15-07 18:30:00");
    for (auto _ : state)
        benchmark::DoNotOptimize(readItemEndDate(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ItemEndDate);

} // namespace

BENCHMARK_MAIN();
