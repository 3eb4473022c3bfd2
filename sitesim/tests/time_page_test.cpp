// The official time page, read the way the program reads it, shows the site clock:
// local wall time plus the offset.
#include "support/SimTestServer.h"

#include "common/Blanks.h"
#include "site/DateReaders.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::sitesim::testing;

namespace {

// The marker, then "<b>", then the text up to the blank before the zone word ending in "t</b>".
QString officialTimeText(const QString& page)
{
    // Searches a lower-cased copy so the marker matches in any case, but cuts the text from the
    // original page.
    const QString lower = page.toLower();
    const qsizetype marker = lower.indexOf(QStringLiteral("the official ebay time is now:"));
    if (marker < 0)
        return {};
    const qsizetype bold = lower.indexOf(QStringLiteral("<b>"), marker);
    // Looks for "t</b>" after the bold tag, the end of a zone word such as PST or PDT.
    const qsizetype end = lower.indexOf(QStringLiteral("t</b>"), bold);
    if (bold < 0 || end < 0)
        return {};
    // The text runs from just after "<b>" up to the blank before the three-letter zone word, and
    // blanks are collapsed. The commas go, then the leading weekday. Worked case: "Monday, January
    // 15, 2007 10:30:05 PST" becomes "January 15 2007 10:30:05".
    QString text = collapseBlanks(page.mid(bold + 3, end - 3 - (bold + 3) + 1));
    text.remove(QLatin1Char(','));
    return text.mid(text.indexOf(QLatin1Char(' ')) + 1);
}

// Offsets in seconds against a start reading of 10:30:05. 10805 = 3 h 5 s gives 13:30:10. −36000 =
// −10 h gives 00:30:05. 170 days lands on July 4, under daylight time.
TEST(TimePage, ShowsTheSiteClockWithItsOffsetAndZone)
{
    SimTestServer sim(QDateTime(QDate(2007, 1, 15), QTime(10, 30, 5), Qt::UTC));
    const struct {
        qint64 offset;
        const char* text;
        const char* zone;
    } cases[] = {
        { 0, "January 15 2007 10:30:05", "Pacific Standard Time" },
        { 10805, "January 15 2007 13:30:10", "Pacific Standard Time" }, // 3 hours 5 seconds ahead
        { -36000, "January 15 2007 00:30:05", "Pacific Standard Time" },
        { 170 * 86400, "July 4 2007 10:30:05", "Pacific Daylight Time" },
    };
    for (const auto& c : cases) {
        // Each case replaces the offset instead of adding to it, so every case is measured from
        // the same start reading.
        const Reply set = sim.postJson("/_sim/offset", { { "seconds", double(c.offset) } });
        ASSERT_EQ(set.status, 200);
        const QString page = sim.get("/ws/eBayISAPI.dll?EbayTime").body;
        const QString text = officialTimeText(page);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.offset;
        EXPECT_TRUE(page.contains(QLatin1String(c.zone))) << c.offset;
        const auto read = readSiteDate(text);
        ASSERT_TRUE(read.has_value()) << c.offset;
        // What the program would compute as its offset, against the local clock it runs on.
        const QDateTime local(QDate(2007, 1, 15), QTime(10, 30, 5));
        // The offset recovered from the page equals the one set, which checks the round trip a
        // client would make against its own clock.
        EXPECT_EQ(local.secsTo(QDateTime(read->date(), read->time())), c.offset);
    }
    sim.advanceSeconds(1.5);
    // The 170-day offset is still set, and after 1.5 s the seconds show as :06, so part seconds
    // are dropped.
    EXPECT_TRUE(sim.get("/ws/eBayISAPI.dll?EbayTime").body.contains(QStringLiteral("10:30:06 PDT</b>")));
}

// Time-page settings change only that page. The item page still shows 400 s = 6 mins 40 secs left,
// because the clock never moves in this test.
TEST(TimePage, CanLieOnItsOwnWhileItemPagesKeepTheSiteClock)
{
    SimTestServer sim(QDateTime(QDate(2007, 1, 15), QTime(10, 30, 5), Qt::UTC));
    const qint64 item = sim.addAuction({ { "title", "Lamp" }, { "ends_in_seconds", 400 } });
    const std::string itemPage = "/aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(item);
    const struct {
        QJsonObject set;
        int status;
        const char* shows; // empty: no time on the page
    } cases[] = {
        { { { "skew_seconds", -3600 } }, 200, "January 15 2007 09:30:05" },
        { { { "skew_seconds", 86400 } }, 200, "January 16 2007 10:30:05" },
        { { { "mode", "no_time" } }, 200, "" },
        { { { "mode", "not_found" } }, 404, "" },
        { { { "mode", "normal" }, { "skew_seconds", 0 } }, 200, "January 15 2007 10:30:05" },
    };
    // Cases run in order and each setting stays in force. The last case restores normal mode with
    // no skew.
    for (const auto& c : cases) {
        ASSERT_EQ(sim.postJson("/_sim/time_page", c.set).status, 200);
        const Reply page = sim.get("/ws/eBayISAPI.dll?EbayTime");
        EXPECT_EQ(page.status, c.status);
        EXPECT_EQ(officialTimeText(page.body), QString::fromLatin1(c.shows));
        // The item page goes by the site clock whatever the time page says.
        EXPECT_TRUE(sim.get(itemPage).body.contains(QStringLiteral("6 mins 40 secs")));
    }
    // A mode the server does not accept and a skew that is not a number are both refused with 400.
    EXPECT_EQ(sim.postJson("/_sim/time_page", { { "mode", "sometimes" } }).status, 400);
    EXPECT_EQ(sim.postJson("/_sim/time_page", { { "skew_seconds", "soon" } }).status, 400);
    const QJsonObject state = sim.get("/_sim/state").json().object().value("time_page").toObject();
    // The refused requests leave the state as the last case set it, with mode "normal".
    EXPECT_EQ(state.value("mode").toString(), QStringLiteral("normal"));
}

TEST(TimePage, AnAuctionsEndMovesThroughTheControlInterface)
{
    SimTestServer sim(QDateTime(QDate(2007, 1, 15), QTime(10, 30, 5), Qt::UTC));
    const qint64 item = sim.addAuction({ { "title", "Lamp" }, { "ends_in_seconds", 400 } });
    const std::string control = "/_sim/auctions/" + std::to_string(item) + "/end";
    // Moving the end to 250 s from now: 10:30:05 + 250 s = 10:34:15, still under standard time.
    const Reply moved = sim.postJson(control, { { "ends_in_seconds", 250 } });
    ASSERT_EQ(moved.status, 200);
    EXPECT_EQ(moved.json().object().value("end_time").toString(), QStringLiteral("Jan-15-07 10:34:15 PST"));
    const QString page = sim.get("/aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(item)).body;
    // The item page follows the moved end and shows 250 s as 4 mins 10 secs.
    EXPECT_TRUE(page.contains(QStringLiteral("4 mins 10 secs"))) << qPrintable(page);
    EXPECT_EQ(sim.postJson(control, { { "ends_in_seconds", "later" } }).status, 400);
    // Moving the end of an auction that was never created answers 404.
    EXPECT_EQ(sim.postJson("/_sim/auctions/999/end", { { "ends_in_seconds", 10 } }).status, 404);
}

} // namespace
