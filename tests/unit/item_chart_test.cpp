// The item window's chart from the site's bid history and the bid journal:
// steps at each counted bid, the user's maximum, the program's bid moments,
// and the span the painter draws.
#include "bidding/BidJournal.h"
#include "bidding/ItemChart.h"
#include "common/DateText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// A fixed day, so every time in these tests falls on the same date and the expected values differ
// only by clock time.
const QDate kDay(2026, 12, 17);

QDateTime at(int h, int m, int s)
{
    return QDateTime(kDay, QTime(h, m, s));
}

// Turns a clock time on kDay into the millisecond value that expected steps and marks hold, using
// the same DateText::wallClockMs conversion for every case.
qint64 ms(int h, int m, int s)
{
    return DateText::wallClockMs(at(h, m, s));
}

// Builds a history row in field order: the third field is left default, and retracted is false
// unless given, so most cases name only bidder, amount and time.
HistoryBid bid(const char* bidder, std::optional<qint64> cents, QDateTime time, bool retracted = false)
{
    return { QString::fromUtf8(bidder), cents, {}, time, retracted };
}

PriceStep step(qint64 atMs, qint64 cents, const char* bidder)
{
    return { atMs, cents, QString::fromUtf8(bidder) };
}

TEST(ItemChart, StepsAreTheCountedBidsInTimeOrder)
{
    // Each case pairs a page history with the steps chartOf must give. Together they show that a
    // bid becomes a step only with a valid time, a known amount and no retraction, and that bids
    // with equal times keep the page's order after sorting, as anna and bert at 10:00 do.
    const struct {
        const char* name;
        QList<HistoryBid> bids;
        QList<PriceStep> steps;
    } cases[] = {
        { "empty history", {}, {} },
        { "single bid", { bid("anna", 1000, at(10, 0, 0)) }, { step(ms(10, 0, 0), 1000, "anna") } },
        { "every bid a step",
            { bid("anna", 1000, at(10, 0, 0)), bid("bert", 1250, at(10, 5, 0)), bid("anna", 1500, at(11, 0, 30)) },
            { step(ms(10, 0, 0), 1000, "anna"), step(ms(10, 5, 0), 1250, "bert"), step(ms(11, 0, 30), 1500, "anna") } },
        { "retracted bid left out",
            { bid("anna", 1000, at(10, 0, 0)), bid("bert", 9900, at(10, 5, 0), true), bid("carl", 1200, at(10, 6, 0)) },
            { step(ms(10, 0, 0), 1000, "anna"), step(ms(10, 6, 0), 1200, "carl") } },
        { "unreadable time left out", { bid("anna", 1000, QDateTime()), bid("bert", 1100, at(10, 5, 0)) },
            { step(ms(10, 5, 0), 1100, "bert") } },
        { "hidden amount left out", { bid("anna", std::nullopt, at(10, 0, 0)), bid("bert", 1100, at(10, 5, 0)) },
            { step(ms(10, 5, 0), 1100, "bert") } },
        { "nothing countable", { bid("anna", std::nullopt, QDateTime()), bid("bert", 500, at(9, 0, 0), true) }, {} },
        { "out of order sorted, equal times keep the page's order",
            { bid("carl", 1300, at(10, 9, 0)), bid("anna", 1000, at(10, 0, 0)), bid("bert", 1100, at(10, 0, 0)) },
            { step(ms(10, 0, 0), 1000, "anna"), step(ms(10, 0, 0), 1100, "bert"), step(ms(10, 9, 0), 1300, "carl") } },
    };
    // With no program bid and an empty user name, neither the snipe mark nor the arrival mark may
    // appear, whatever the history holds.
    for (const auto& c : cases) {
        const PriceChart chart = ItemChart::chartOf(c.bids, std::nullopt, std::nullopt, QString());
        EXPECT_EQ(chart.steps, c.steps) << c.name;
        EXPECT_FALSE(chart.snipeAtMs) << c.name;
        EXPECT_FALSE(chart.arrivalAtMs) << c.name;
    }
}

TEST(ItemChart, TheUsersMaximumAndTheEndGoWithTheChart)
{
    const QList<HistoryBid> bids { bid("anna", 1000, at(10, 0, 0)) };
    // 4500 cents comes back unchanged as maximumCents, and the fifth argument comes back as
    // endAtMs.
    const PriceChart chart = ItemChart::chartOf(bids, 4500, std::nullopt, QString(), ms(12, 0, 0));
    EXPECT_EQ(chart.maximumCents, 4500);
    EXPECT_EQ(chart.endAtMs, ms(12, 0, 0));
    // Without a maximum the chart carries none, so no maximum can be drawn.
    EXPECT_FALSE(ItemChart::chartOf(bids, std::nullopt, std::nullopt, QString()).maximumCents);
}

TEST(ItemChart, ArrivalIsTheUsersFirstBidFromTheSendingOn)
{
    // The program's sending at 11:59:50 with the amount text "45.00".
    const ItemChart::ProgramBid sent { at(11, 59, 50), QStringLiteral("45.00") };
    // The user's 10:00 bid comes before the sending, "Me" at 11:59:52 is the first of the user's
    // bids from the sending on, and 11:59:58 comes later, so arrival must pick 11:59:52.
    const QList<HistoryBid> bids { bid("me", 1000, at(10, 0, 0)), bid("other", 1500, at(11, 0, 0)),
        bid("Me", 2000, at(11, 59, 52)), bid("me", 2500, at(11, 59, 58)) };
    // The name is matched without regard to case, since "ME" finds "Me". An unknown or empty name
    // still gives the snipe mark but no arrival. No program bid, or one whose sentAt is invalid,
    // gives neither mark.
    const struct {
        const char* name;
        QString own;
        std::optional<ItemChart::ProgramBid> program;
        std::optional<qint64> snipe;
        std::optional<qint64> arrival;
    } cases[] = {
        // The bid before the sending is the user's own from the browser, not the program's.
        { "name in another case", QStringLiteral("ME"), sent, ms(11, 59, 50), ms(11, 59, 52) },
        { "user not in the history", QStringLiteral("nobody"), sent, ms(11, 59, 50), std::nullopt },
        { "user name unknown", QString(), sent, ms(11, 59, 50), std::nullopt },
        { "the program never bid", QStringLiteral("me"), std::nullopt, std::nullopt, std::nullopt },
        { "nothing left the program", QStringLiteral("me"), ItemChart::ProgramBid { {}, QStringLiteral("45") },
            std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        const PriceChart chart = ItemChart::chartOf(bids, 4500, c.program, c.own);
        EXPECT_EQ(chart.snipeAtMs, c.snipe) << c.name;
        EXPECT_EQ(chart.arrivalAtMs, c.arrival) << c.name;
    }
}

// Builds a journal record whose local time is an hour before its site time; the test later expects
// sentAt to equal the site time given here. With left set, found is set for every kind, but left
// and submitted only for Run records. The result is Sending for sending records, otherwise
// HighBidder or Missed by left.
BidRecord record(const char* run, const char* item, QDateTime site, RecordKind kind, bool left)
{
    BidRecord r;
    r.kind = kind;
    r.run = QString::fromUtf8(run);
    r.item = QString::fromUtf8(item);
    r.localTime = site.addSecs(-3600);
    r.siteTime = site;
    r.amount = QStringLiteral("45.00");
    r.sniping = true;
    r.confirmationFound = left;
    r.confirmationLeft = left && kind == RecordKind::Run;
    r.confirmationSubmitted = left && kind == RecordKind::Run;
    r.result = kind == RecordKind::Sending ? BidResult::Sending : left ? BidResult::HighBidder : BidResult::Missed;
    return r;
}

TEST(ItemChart, TheJournalTellsTheLastRunsSending)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bids.log"));
    // Before anything is appended the file does not exist, and lastProgramBid gives no value.
    EXPECT_FALSE(ItemChart::lastProgramBid(path, QStringLiteral("1001"))) << "no journal";

    // An older run on the item, a run on another item, then the last run:
    // its sending line and its end line a moment later.
    ASSERT_TRUE(BidJournal::append(path, record("r1", "1001", at(9, 0, 0), RecordKind::Run, true)));
    // r2 is on item 2002, so its sending must not count for item 1001.
    ASSERT_TRUE(BidJournal::append(path, record("r2", "2002", at(11, 0, 0), RecordKind::Sending, true)));
    // r3's sending at 11:59:50 is what sentAt must report, even though r3's run record at 11:59:51
    // is appended after it.
    ASSERT_TRUE(BidJournal::append(path, record("r3", "1001", at(11, 59, 50), RecordKind::Sending, true)));
    ASSERT_TRUE(BidJournal::append(path, record("r3", "1001", at(11, 59, 51), RecordKind::Run, true)));
    // A damaged line is passed over.
    {
        // The line mentions item 1001 but is not a whole record; lastProgramBid must skip it,
        // neither failing nor taking it as the last run.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("item=1001 garbage\n");
    }

    const std::optional<ItemChart::ProgramBid> bid = ItemChart::lastProgramBid(path, QStringLiteral("1001"));
    ASSERT_TRUE(bid);
    EXPECT_EQ(bid->sentAt, at(11, 59, 50));
    EXPECT_EQ(bid->amount, QStringLiteral("45.00"));
    // An item with no journal records gives no value at all, unlike an item whose last run sent
    // nothing.
    EXPECT_FALSE(ItemChart::lastProgramBid(path, QStringLiteral("3003"))) << "never bid on";

    // A last run whose confirmation never left marks nothing.
    ASSERT_TRUE(BidJournal::append(path, record("r4", "1001", at(12, 0, 0), RecordKind::Run, false)));
    // r4 has only a run record with left false and no sending record, so a value still comes back,
    // but its sentAt is invalid.
    const std::optional<ItemChart::ProgramBid> missed = ItemChart::lastProgramBid(path, QStringLiteral("1001"));
    ASSERT_TRUE(missed);
    EXPECT_FALSE(missed->sentAt.isValid());
}

TEST(ItemChart, SpanHoldsEveryPointWithRoomToDraw)
{
    // A chart with no steps has no span, so there is nothing to draw.
    EXPECT_FALSE(chartSpan(PriceChart {}));

    // A single bid still gets a minute and a dollar.
    PriceChart single;
    // One bid at 1,000,000 ms and 500 cents: the span starts exactly at the bid, lasts at least
    // 60,000 ms, holds 500 within at least 100 cents, and never drops below 0.
    single.steps = { step(1'000'000, 500, "anna") };
    const std::optional<ChartSpan> one = chartSpan(single);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->fromMs, 1'000'000);
    EXPECT_GE(one->toMs - one->fromMs, 60'000);
    EXPECT_LE(one->lowCents, 500);
    EXPECT_GE(one->highCents, 500);
    EXPECT_GE(one->highCents - one->lowCents, 100);
    EXPECT_GE(one->lowCents, 0);

    // The maximum and the marks widen it.
    PriceChart wide = single;
    // With a second step at 2,000,000, a 4500 maximum, a snipe at 500,000 and an end at 3,000,000,
    // the span runs exactly from the snipe to the end, and the price range reaches strictly below
    // the lowest bid and above the maximum.
    wide.steps.append(step(2'000'000, 800, "bert"));
    wide.maximumCents = 4500;
    wide.snipeAtMs = 500'000;
    wide.endAtMs = 3'000'000;
    const std::optional<ChartSpan> all = chartSpan(wide);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->fromMs, 500'000);
    EXPECT_EQ(all->toMs, 3'000'000);
    EXPECT_LT(all->lowCents, 500);
    EXPECT_GT(all->highCents, 4500);
}

TEST(ItemChart, TheStandingPriceNeverFalls)
{
    // As a page lists them: an outbid maximum (38.00) after the bid that holds
    // the price (39.00) leaves the price at 39.00; the steps keep their amounts.
    const QList<PriceStep> rows { step(1'000, 2600, "ruth"), step(2'000, 3400, "mike"), step(3'000, 3900, "demo"),
        step(4'000, 3800, "larry"), step(5'000, 4100, "anna") };
    // Each output row keeps its time and bidder, while its cents are a running maximum: 2600,
    // 3400, 3900, then larry's 3800 stays at 3900, then 4100.
    const QList<PriceStep> standing = standingPrices(rows);
    ASSERT_EQ(standing.size(), rows.size());
    QList<qint64> cents;
    for (const PriceStep& s : standing)
        cents << s.cents;
    EXPECT_EQ(cents, (QList<qint64> { 2600, 3400, 3900, 3900, 4100 }));
    EXPECT_EQ(standing[3].atMs, 4'000);
    EXPECT_EQ(standing[3].bidder, QStringLiteral("larry"));
    // An empty list of rows gives an empty list back.
    EXPECT_TRUE(standingPrices({}).isEmpty());
}

} // namespace
