// The bid journal read back for the history window: fields of a line with
// quoted values, lines the history passes over, and a whole file newest first.
#include "bidding/BidHistory.h"
#include "bidding/BidJournal.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

using Fields = QHash<QString, QString>;

TEST(BidHistory, LinesReadIntoTheirFields)
{
    const struct {
        const char* line;
        std::optional<Fields> fields;
    } cases[] = {
        { "item=1001 amount=10.50", Fields { { "item", "1001" }, { "amount", "10.50" } } },
        { "  item=1001   mode=now  ", Fields { { "item", "1001" }, { "mode", "now" } } },
        { "answer=\"eBay - Bid Confirmation\" item=7",
            Fields { { "answer", "eBay - Bid Confirmation" }, { "item", "7" } } },
        { R"(answer="say \"hi\" \\ there" item=7)", Fields { { "answer", "say \"hi\" \\ there" }, { "item", "7" } } },
        { R"(reason="two\nlines\tand\r\u00e9" item=7)",
            Fields { { "reason", QStringLiteral("two\nlines\tand\r\u00e9") }, { "item", "7" } } },
        { "answer=\"\" item=7", Fields { { "answer", "" }, { "item", "7" } } },
        { "item= amount=1", Fields { { "item", "" }, { "amount", "1" } } },
        { "", Fields {} },
        // Damaged: a word without "=", a key left out, an unclosed quote, a
        // bad escape, text glued to a closing quote, a key twice.
        { "item=7 garbage", std::nullopt },
        { "=7", std::nullopt },
        { "answer=\"never closed item=7", std::nullopt },
        { R"(answer="bad \u00zz" item=7)", std::nullopt },
        { R"(answer="cut \)", std::nullopt },
        { "answer=\"a\"b item=7", std::nullopt },
        { "item=7 item=8", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JournalHistory::readFields(QString::fromUtf8(c.line)), c.fields) << c.line;
}

// A record whose values hold spaces, quotes, backslashes, a newline and a line separator is
// written by formatLine and read by readEntry. It comes back with the same item, amount, answer
// and reason, so the journal's writer and the history's reader agree.
TEST(BidHistory, EveryLineTheJournalWritesReadsBack)
{
    BidRecord r;
    r.localTime = QDateTime(QDate(2026, 12, 17), QTime(1, 23, 45, 120));
    r.item = QStringLiteral("110100000001");
    r.amount = QStringLiteral("10 50\"x");
    r.sniping = true;
    r.answerTitle = QStringLiteral("eBay \\ \"Bid\"\nConfirmation\u2028");
    r.failure = QStringLiteral("the page said = nothing");
    r.note = QStringLiteral("clock offset 1.2 s");
    r.result = BidResult::Outbid;
    const std::optional<BidHistoryEntry> e = JournalHistory::readEntry(BidJournal::formatLine(r));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->localTime, r.localTime);
    EXPECT_EQ(e->item, r.item);
    EXPECT_EQ(e->amount, r.amount);
    EXPECT_EQ(e->answer, r.answerTitle);
    EXPECT_EQ(e->reason, r.failure);
    EXPECT_EQ(e->modeWords(), QStringLiteral("Snipe"));
    EXPECT_EQ(e->outcomeWords(), resultWords(BidResult::Outbid));
}

// The mode code snipe maps to Snipe and now maps to Bid now. Each outcome code maps to resultWords
// of its BidResult.
TEST(BidHistory, ModeAndOutcomeInWords)
{
    const struct {
        const char* line;
        const char* mode;
        QString outcome;
    } cases[] = {
        { "item=1 mode=snipe outcome=high-bidder", "Snipe", resultWords(BidResult::HighBidder) },
        { "item=1 mode=now outcome=too-low", "Bid now", resultWords(BidResult::TooLow) },
        { "item=1 mode=now outcome=failed", "Bid now", resultWords(BidResult::Failed) },
        { "item=1 mode=now outcome=no-answer", "Bid now", resultWords(BidResult::NoAnswer) },
        // A later program's words are shown as written.
        { "item=1 mode=later outcome=postponed", "later", QStringLiteral("postponed") },
    };
    for (const auto& c : cases) {
        const std::optional<BidHistoryEntry> e = JournalHistory::readEntry(QString::fromLatin1(c.line));
        ASSERT_TRUE(e) << c.line;
        EXPECT_EQ(e->modeWords(), QString::fromLatin1(c.mode)) << c.line;
        EXPECT_EQ(e->outcomeWords(), c.outcome) << c.line;
    }
    // Every code the journal writes has its words.
    for (int r = static_cast<int>(BidResult::HighBidder); r <= static_cast<int>(BidResult::Failed); ++r)
        EXPECT_EQ(resultFromCode(resultCode(static_cast<BidResult>(r))), static_cast<BidResult>(r)) << r;
}

// read skips blank lines, damaged lines (including the unclosed quote on item 3) and any line
// without an item, such as the 03:00 line. It keeps lines with unknown keys and lists the rest in
// reverse file order. A line with "local=-" is kept, with an invalid time.
TEST(BidHistory, FileReadsNewestFirstPassingOverDamagedLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bids.log"));
    EXPECT_TRUE(JournalHistory::read(path).isEmpty()) << "a missing file";

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(JournalHistory::read(path).isEmpty()) << "an empty file";

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("local=2026-12-17T01:00:00.000 item=1 mode=snipe outcome=outbid unknown=kept future=\"a b\"\n"
               "this line is damaged\n"
               "\n"
               "local=- item=2 amount=3 mode=now outcome=ended\n"
               "local=2026-12-17T03:00:00.000 amount=5 mode=now outcome=ended\n"
               "local=2026-12-17T04:00:00.000 item=3 answer=\"cut off\n"
               "local=2026-12-17T05:00:00.000 item=4 answer=\"Bid Confirmation\" outcome=high-bidder");
    file.close();
    const QList<BidHistoryEntry> entries = JournalHistory::read(path);
    QStringList items;
    for (const BidHistoryEntry& e : entries)
        items << e.item;
    EXPECT_EQ(items, (QStringList { "4", "2", "1" }));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].answer, QStringLiteral("Bid Confirmation"));
    EXPECT_FALSE(entries[1].localTime.isValid());
    EXPECT_EQ(entries[2].localTime, QDateTime(QDate(2026, 12, 17), QTime(1, 0)));
}

// A line whose outcome is sending is hidden once a later line of the same run exists; every other
// line stays. Run 1's no-answer line still shows under its won line. Run 2 has no later line, so
// it keeps its sending line. Item 3's line has no run and shows as well.
TEST(BidHistory, ARunsSendingLineShowsOnlyUntilALaterLineOfTheRunSaysMore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bids.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("item=1 mode=snipe submitted=sending outcome=sending run=1-a\n"
               "item=1 mode=snipe submitted=unanswered outcome=no-answer run=1-a\n"
               "item=2 mode=snipe submitted=sending outcome=sending run=2-a\n"
               "item=1 mode=snipe submitted=unanswered outcome=won run=1-a followup=end\n"
               "item=3 mode=now outcome=sending\n");
    file.close();
    QStringList shown;
    for (const BidHistoryEntry& e : JournalHistory::read(path))
        shown << e.item + QLatin1Char(' ') + e.outcome;
    // The newest first; the stopped run 2 still shows that its bid was being sent.
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("3 sending"), QStringLiteral("1 won"), QStringLiteral("2 sending"),
            QStringLiteral("1 no-answer") }));
}

} // namespace
