// The result of an ended auction from its item page and bid history, and its words.
#include "bidding/AuctionEndResult.h"
#include "bidding/BidJournal.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Builds a local clock time on one fixed day, so that the end and each bid compare to the
// millisecond. The ms argument defaults to zero because the history's times carry whole seconds.
QDateTime siteAt(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2026, 12, 17), QTime(h, m, s, ms), Qt::LocalTime);
}

// Builds an item page as it reads after the auction: the time-left field says "Ended", the caller
// gives the price and high bidder, and the title and bid count stay fixed.
ItemPageFields endedPage(const char* price, const char* winner)
{
    ItemPageFields f;
    f.title = QStringLiteral("Brass Compass");
    f.bids = QStringLiteral("3");
    f.price = QString::fromUtf8(price);
    f.timeLeft = QStringLiteral("Ended");
    f.highBidder = QString::fromUtf8(winner);
    return f;
}

// Marks the history as a read bid history page of an ended auction, with the given bids in the
// order listed.
BidHistory history(std::initializer_list<SiteBid> bids)
{
    BidHistory h;
    h.isBidHistoryPage = true;
    h.ended = true;
    h.bids = bids;
    return h;
}

// The fields go in aggregate order: bidder, amount in cents, amount as printed, time, and whether
// the bid was retracted.
SiteBid bid(const char* who, qint64 cents, const char* text, QDateTime at, bool retracted = false)
{
    return { QString::fromUtf8(who), cents, QString::fromUtf8(text), at, retracted };
}

} // namespace

// Each case gives judgeAuctionEnd the item page, the end time, the optional history, the user
// name, the typed maximum and the sending moment. It then checks the result, whether the user's
// bid was found in the history, and how long before the end the bid was placed.
TEST(AuctionEndResult, JudgedFromTheEndedPages)
{
    const QDateTime end = siteAt(18, 30, 0);
    // Worked gaps: in the first case the bid was sent at 18:29:47.900 and the history shows
    // 18:29:47, so the expected gap is 18:30:00 less 18:29:47.900, or 12,100 ms. With no sending
    // moment, as in the lost-on-price case, the history's 18:29:50 gives 10,000 ms. In the
    // unread-history win, 18:29:55 gives 5,000 ms.
    const struct {
        const char* name;
        AuctionEndFacts facts;
        AuctionResult result;
        bool inHistory;
        // Left empty where no placement time is expected. A bid missing from the history gives
        // none even when a sending moment is known.
        std::optional<qint64> beforeEndMs;
    } cases[] = {
        { "won: the finer moment of sending stands for the history's second",
            { endedPage("US $39.00", "demo"), end,
                history({ bid("anna77", 3400, "US $34.00", siteAt(18, 0, 0)),
                    bid("demo", 3900, "US $39.00", siteAt(18, 29, 47)) }),
                QStringLiteral("demo"), QStringLiteral("45"), siteAt(18, 29, 47, 900) },
            AuctionResult::Won, true, 12'100 },
        { "won, the history unread: the sending moment counts",
            { endedPage("US $39.00", "Demo"), end, std::nullopt, QStringLiteral("demo"), QStringLiteral("45.00"),
                siteAt(18, 29, 55) },
            AuctionResult::Won, false, 5'000 },
        { "lost on price: the bid is there, another maximum higher",
            { endedPage("US $61.00", "hans"), end,
                history({ bid("demo", 4500, "US $45.00", siteAt(18, 29, 50)),
                    bid("hans", 6100, "US $61.00", siteAt(18, 29, 58)) }),
                QStringLiteral("demo"), QStringLiteral("45"), QDateTime() },
            AuctionResult::LostPrice, true, 10'000 },
        { "not recorded: the history lacks the bid",
            { endedPage("US $20.00", "hans"), end, history({ bid("hans", 2000, "US $20.00", siteAt(18, 0, 0)) }),
                QStringLiteral("demo"), QStringLiteral("45"), siteAt(18, 29, 50) },
            AuctionResult::LostNotRecorded, false, std::nullopt },
        { "a retracted bid is not a bid in the history",
            { endedPage("US $20.00", "hans"), end, history({ bid("demo", 4500, "US $45.00", siteAt(18, 10, 0), true) }),
                QStringLiteral("demo"), QStringLiteral("45"), QDateTime() },
            AuctionResult::LostNotRecorded, false, std::nullopt },
        { "no bid history page: unknown",
            { endedPage("US $20.00", "hans"), end, std::nullopt, QStringLiteral("demo"), QStringLiteral("45"),
                QDateTime() },
            AuctionResult::Unknown, false, std::nullopt },
        { "still running: unknown",
            { ItemPageFields { QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("US $3.00"),
                  QStringLiteral("1 min 3 secs"), QString(), QStringLiteral("demo") },
                end, history({}), QStringLiteral("demo"), QStringLiteral("45"), QDateTime() },
            AuctionResult::Unknown, false, std::nullopt },
    };
    // The second case wins though the page names "Demo" and no history was read. The sixth case
    // also has no history but names another winner, and it is Unknown rather than lost.
    for (const auto& c : cases) {
        const AuctionEnd e = judgeAuctionEnd(c.facts);
        EXPECT_EQ(e.result, c.result) << c.name;
        EXPECT_EQ(e.bidInHistory, c.inHistory) << c.name;
        EXPECT_EQ(e.placedBeforeEndMs, c.beforeEndMs) << c.name;
    }
}

TEST(AuctionEndResult, Words)
{
    // Builds an AuctionEnd holding only the result, the final price and the time before the end.
    // The words are checked against these and the typed maximum alone.
    const auto end = [](AuctionResult r, const char* price, std::optional<qint64> beforeMs) {
        AuctionEnd e;
        e.result = r;
        e.finalPrice = QString::fromUtf8(price);
        e.placedBeforeEndMs = beforeMs;
        return e;
    };
    // The maximum takes the final price's currency text and two decimals: "45" and "45.00" both
    // become "US $45.00", and "1234.5" becomes "GBP 1234.50" without grouping. The time is shown
    // to the tenth, so 12,149 ms gives 12.1 s, the same as 12,100 ms. A win is the only result
    // that does not warn.
    const struct {
        AuctionEnd end;
        const char* maximum;
        const char* words;
        bool warns;
    } cases[] = {
        { end(AuctionResult::Won, "US $39.00", 12'100), "45",
            "Won for US $39.00 (your maximum US $45.00 reached the site 12.1 s before the end)", false },
        { end(AuctionResult::Won, "US $39.00", 12'149), "45.00",
            "Won for US $39.00 (your maximum US $45.00 reached the site 12.1 s before the end)", false },
        { end(AuctionResult::Won, "GBP 1,039.00", std::nullopt), "1234.5",
            "Won for GBP 1,039.00 (your maximum GBP 1234.50)", false },
        { end(AuctionResult::LostPrice, "US $61.00", 3'000), "45",
            "Lost: sold for US $61.00, above your maximum of US $45.00", true },
        { end(AuctionResult::LostNotRecorded, "US $20.00", std::nullopt), "45",
            "Lost: your bid of US $45.00 is not in the site's bid history — it did not reach the site", true },
        { end(AuctionResult::Unknown, "", std::nullopt), "45", "Ended: the site's pages did not show the result",
            true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(auctionEndWords(c.end, QString::fromUtf8(c.maximum)), QString::fromUtf8(c.words));
        EXPECT_EQ(auctionEndWarns(c.end), c.warns) << c.words;
    }
}

// A Result line of the journal carries the auction's end after the run's own fields. It reads back
// to an equal AuctionEnd, whose words then end the tray summary.
TEST(AuctionEndResult, JournalLinesCarryTheResultAndOldLinesStillRead)
{
    BidRecord r;
    r.kind = RecordKind::Result;
    r.run = QStringLiteral("r7");
    r.localTime = siteAt(18, 30, 6);
    r.siteTime = siteAt(18, 30, 6);
    r.item = QStringLiteral("5601");
    r.amount = QStringLiteral("45.00");
    r.sniping = true;
    r.confirmationFound = r.confirmationLeft = r.confirmationSubmitted = true;
    r.result = BidResult::Won;
    r.end = AuctionEnd { AuctionResult::Won, QStringLiteral("US $39.00"), QStringLiteral("demo"), true,
        QStringLiteral("US $39.00"), siteAt(18, 29, 47), 12'100 };
    const QString line = BidJournal::formatLine(r);
    EXPECT_TRUE(line.contains(QLatin1String(" followup=result result=won final=\"US $39.00\" ")));
    EXPECT_TRUE(line.contains(QLatin1String(" placed_before_end_ms=12100")));
    const std::optional<BidRecord> back = BidJournal::readLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, RecordKind::Result);
    EXPECT_EQ(back->end, r.end);
    EXPECT_EQ(BidJournal::summary(*back),
        QStringLiteral("Snipe of 45.00 on item 5601: Won for US $39.00 (your maximum US $45.00 reached the site "
                       "12.1 s before the end)."));

    // Swapping only the result code in the written line shows that each other code reads back to
    // its AuctionResult. The codes and their reading therefore agree in both directions.
    for (const char* code : { "lost-price", "lost-not-recorded", "unknown" }) {
        const std::optional<BidRecord> other = BidJournal::readLine(
            QString(line).replace(QLatin1String("result=won"), QLatin1String("result=") + QLatin1String(code)));
        ASSERT_TRUE(other && other->end) << code;
        EXPECT_EQ(auctionResultCode(other->end->result), QLatin1String(code));
    }
    // A line of an older version: no result, read as it was.
    const std::optional<BidRecord> old = BidJournal::readLine(QStringLiteral(
        "local=2026-12-17T01:23:45.120 site=2026-12-17T04:23:50.120 item=1001 amount=10.50 mode=snipe lateness=0 "
        "form=found submitted=yes answer=\"eBay - Bid Confirmation\" outcome=high-bidder"));
    ASSERT_TRUE(old);
    // A line without result fields gets no end, and its record kind falls back to Run.
    EXPECT_FALSE(old->end);
    EXPECT_EQ(old->kind, RecordKind::Run);
}
