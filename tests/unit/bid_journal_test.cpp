// The bid journal: the line each run leaves, the private file it goes to, and
// the sentence the tray shows.
#include "bidding/BidJournal.h"
#include "bidding/MaximumBid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillet;

namespace {

// A snipe that reached the site and was answered: both times set, lateness 1.5 s, form found and
// submitted, high bidder.
BidRecord snipeRecord()
{
    BidRecord r;
    r.localTime = QDateTime(QDate(2026, 12, 17), QTime(1, 23, 45, 120));
    r.siteTime = QDateTime(QDate(2026, 12, 17), QTime(4, 23, 50, 120));
    r.item = QStringLiteral("110100000001");
    r.amount = QStringLiteral("10.50");
    r.sniping = true;
    r.lateSeconds = 1.5F;
    r.confirmationFound = true;
    r.confirmationSubmitted = true;
    r.answerTitle = QStringLiteral("eBay - Bid Confirmation");
    r.result = BidResult::HighBidder;
    return r;
}

// Returns the file's permission bits, such as 0600, or -1 when stat fails, as it does for a
// missing path.
int modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 0777);
}

// Fields are written in a fixed order. An unset time is written as "-", a bid that is not a snipe
// as mode=now, an unfound form as form=missing and an unsent one as submitted=no. A value that is
// empty or holds a space is quoted, and a failure adds reason after the outcome.
TEST(BidJournal, LineHoldsEveryFactOfTheRun)
{
    EXPECT_EQ(BidJournal::formatLine(snipeRecord()),
        QStringLiteral("local=2026-12-17T01:23:45.120 site=2026-12-17T04:23:50.120 item=110100000001 amount=10.50 "
                       "mode=snipe lateness=1.5 form=found submitted=yes answer=\"eBay - Bid Confirmation\" "
                       "outcome=high-bidder"));

    BidRecord failed;
    failed.item = QStringLiteral("7");
    failed.amount = QStringLiteral("abc def");
    failed.failure = QStringLiteral("the bid page did not load");
    EXPECT_EQ(BidJournal::formatLine(failed),
        QStringLiteral("local=- site=- item=7 amount=\"abc def\" mode=now lateness=0 form=missing submitted=no "
                       "answer=\"\" outcome=failed reason=\"the bid page did not load\""));
}

TEST(BidJournal, EveryValueStaysOnOneLine)
{
    const struct {
        QString title;
        QString written;
    } cases[] = {
        { QStringLiteral("Plain"), QStringLiteral("answer=Plain") },
        { QStringLiteral(""), QStringLiteral("answer=\"\"") },
        { QStringLiteral("a=b"), QStringLiteral("answer=\"a=b\"") },
        { QStringLiteral("say \"hi\""), QStringLiteral("answer=\"say \\\"hi\\\"\"") },
        { QStringLiteral("back\\slash"), QStringLiteral("answer=\"back\\\\slash\"") },
        { QStringLiteral("two\nlines\r"), QStringLiteral("answer=\"two\\nlines\\r\"") },
        { QStringLiteral("tab\there"), QStringLiteral("answer=\"tab\\there\"") },
        { QString(QChar(0x2028)) + QStringLiteral("x\x01"), QStringLiteral("answer=\"\\u2028x\\u0001\"") },
        { QStringLiteral("Gebot bestätigt"), QStringLiteral("answer=\"Gebot bestätigt\"") },
    };
    for (const auto& c : cases) {
        BidRecord r = snipeRecord();
        r.answerTitle = c.title;
        const QString line = BidJournal::formatLine(r);
        EXPECT_TRUE(line.endsWith(c.written + QStringLiteral(" outcome=high-bidder"))) << qPrintable(line);
        EXPECT_FALSE(
            line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')) || line.contains(QChar(0x2028)));
    }
}

// append creates the missing folders, setting the folder to 0700 and the file to 0600, and writes
// each line with a newline after it. lastLine gives an empty string while the file does not exist.
TEST(BidJournal, AppendsToAPrivateFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data/Oltrane/bids.log"));
    EXPECT_EQ(BidJournal::lastLine(path), QString());

    BidRecord first = snipeRecord();
    ASSERT_TRUE(BidJournal::append(path, first));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("data/Oltrane"))), 0700);
    BidRecord second = snipeRecord();
    second.item = QStringLiteral("110100000002");
    second.answerTitle = QStringLiteral("eBay - Bidding Has Ended");
    ASSERT_TRUE(BidJournal::append(path, second));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The file holds exactly the formatted lines in append order, each followed by one newline,
    // with nothing else written.
    EXPECT_EQ(content, BidJournal::formatLine(first).toUtf8() + '\n' + BidJournal::formatLine(second).toUtf8() + '\n');
    EXPECT_EQ(BidJournal::lastLine(path), BidJournal::formatLine(second));
}

// An existing file keeps its content and is narrowed to 0600. lastLine passes over the trailing
// blank line to give "older line".
TEST(BidJournal, ExistingFileIsMadePrivateAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bids.log"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older line\n\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    EXPECT_EQ(BidJournal::lastLine(path), QStringLiteral("older line"));
    ASSERT_TRUE(BidJournal::append(path, snipeRecord()));
    EXPECT_EQ(modeOf(path), 0600);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("older line\n\n"));
}

// The 2000 appended lines make the file larger than 64 KiB, and lastLine must still give the final
// line.
TEST(BidJournal, LastLineOfALongJournal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bids.log"));
    BidRecord r = snipeRecord();
    for (int i = 0; i < 2000; ++i) {
        r.item = QString::number(100000 + i);
        ASSERT_TRUE(BidJournal::append(path, r));
    }
    EXPECT_GT(QFileInfo(path).size(), 64 * 1024);
    EXPECT_EQ(BidJournal::lastLine(path), BidJournal::formatLine(r));
}

// append returns false when the folder cannot be made because a file has that name.
TEST(BidJournal, UnwritablePlaceIsReported)
{
    QTemporaryDir dir;
    // A file stands where the folder should be.
    const QString blocker = dir.filePath(QStringLiteral("Oltrane"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(BidJournal::append(blocker + QStringLiteral("/bids.log"), snipeRecord()));
}

// A summary gives the mode and amount, the item, and the result's words. For a sent bid it adds
// the site time it was sent and the answer's title. For an unsent one it adds "No bid reached the
// site" with the failure.
TEST(BidJournal, SummarySaysTheOutcomeInWords)
{
    const BidRecord sent = snipeRecord();
    EXPECT_EQ(BidJournal::summary(sent),
        QStringLiteral("Snipe of 10.50 on item 110100000001: You are the high bidder. Sent at 04:23:50 (site time); "
                       "the site answered: eBay - Bid Confirmation"));

    BidRecord tooLow = snipeRecord();
    tooLow.sniping = false;
    tooLow.confirmationSubmitted = false;
    tooLow.result = BidResult::TooLow;
    tooLow.failure = QStringLiteral("the bid page says: eBay - Bid Too Low");
    EXPECT_EQ(BidJournal::summary(tooLow),
        QStringLiteral("Bid of 10.50 on item 110100000001: Your maximum is too low. No bid reached the site: the bid "
                       "page says: eBay - Bid Too Low."));

    // A reason that the words say already is not said twice.
    BidRecord refused = tooLow;
    refused.result = BidResult::SignInRefused;
    refused.failure = QStringLiteral("the site refused the sign-in");
    // The failure "the site refused the sign-in" repeats the result's words "The site refused the
    // sign-in", so it is left out.
    EXPECT_EQ(BidJournal::summary(refused),
        QStringLiteral("Bid of 10.50 on item 110100000001: The site refused the sign-in. No bid reached the site."));

    // A sign-in the program would not make is not told as the site's refusal.
    refused.failure = QStringLiteral("The site's sign-in page is not secure (http); your password was not sent.");
    // Here the failure text takes the place of the result's words and keeps its own ending period,
    // so the summary does not say the site refused.
    EXPECT_EQ(BidJournal::summary(refused),
        QStringLiteral("Bid of 10.50 on item 110100000001: The site's sign-in page is not secure (http); your password "
                       "was not sent. No bid reached the site."));
}

// Starting from a run whose confirmation was not answered, each record kind is checked for its
// written submitted, outcome and followup fields, for its summary, and for reading back to the
// same line.
TEST(BidJournal, AConfirmationThatLeftIsNeverToldAsNothingSent)
{
    BidRecord base = snipeRecord();
    base.run = QStringLiteral("110100000001-20261217012200000");
    base.confirmationSubmitted = false;
    base.answerTitle.clear();
    const struct {
        const char* name;
        RecordKind kind;
        bool left;
        BidResult result;
        const char* line; // what follows "lateness=1.5 "
        // A null told means the summary is not checked, as in the Sending case.
        const char* told;
    } cases[] = {
        { "about to leave", RecordKind::Sending, false, BidResult::Sending,
            "form=found submitted=sending answer=\"\" outcome=sending run=110100000001-20261217012200000", nullptr },
        { "left, no answer", RecordKind::Run, true, BidResult::NoAnswer,
            "form=found submitted=unanswered answer=\"\" outcome=no-answer run=110100000001-20261217012200000",
            "Snipe of 10.50 on item 110100000001: The bid was sent; the site's answer was not seen. Sent at 04:23:50 "
            "(site time); the result is told after the auction's end." },
        { "after a restart, high bidder", RecordKind::Interrupted, true, BidResult::HighBidder,
            "form=found submitted=unanswered answer=\"\" outcome=high-bidder run=110100000001-20261217012200000 "
            "followup=restart",
            "Snipe of 10.50 on item 110100000001: The bid sent before Quillet Sniper stopped stands: you are the high "
            "bidder." },
        { "after a restart, outbid", RecordKind::Interrupted, true, BidResult::Outbid,
            "form=found submitted=unanswered answer=\"\" outcome=outbid run=110100000001-20261217012200000 "
            "followup=restart",
            "Snipe of 10.50 on item 110100000001: The bid sent before Quillet Sniper stopped reached the site, but you "
            "were outbid." },
        { "after a restart, cannot tell yet", RecordKind::Interrupted, true, BidResult::NoAnswer,
            "form=found submitted=unanswered answer=\"\" outcome=no-answer run=110100000001-20261217012200000 "
            "followup=restart",
            "Snipe of 10.50 on item 110100000001: The bid may have been sent before Quillet Sniper stopped; the site "
            "does not show it yet. It is not sent again; the result is told after the auction's end." },
        { "after the end, won", RecordKind::AfterEnd, true, BidResult::Won,
            "form=found submitted=unanswered answer=\"\" outcome=won run=110100000001-20261217012200000 "
            "followup=end",
            "Snipe of 10.50 on item 110100000001: The auction has ended: you won it. The bid was sent at 04:23:50 "
            "(site time); its answer was not seen." },
        { "after the end, lost", RecordKind::AfterEnd, true, BidResult::Lost,
            "form=found submitted=unanswered answer=\"\" outcome=lost run=110100000001-20261217012200000 "
            "followup=end",
            "Snipe of 10.50 on item 110100000001: The auction has ended: you did not win it. The bid was sent at "
            "04:23:50 (site time); its answer was not seen." },
    };
    // Sending writes submitted=sending. A left confirmation writes submitted=unanswered instead of
    // no. Interrupted adds followup=restart and AfterEnd adds followup=end. Once confirmationLeft
    // is set, no summary says that no bid reached the site.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BidRecord r = base;
        r.kind = c.kind;
        r.confirmationLeft = c.left;
        r.result = c.result;
        const QString line = BidJournal::formatLine(r);
        EXPECT_EQ(line,
            QStringLiteral("local=2026-12-17T01:23:45.120 site=2026-12-17T04:23:50.120 item=110100000001 "
                           "amount=10.50 mode=snipe lateness=1.5 ")
                + QString::fromLatin1(c.line));
        if (c.told) {
            EXPECT_EQ(BidJournal::summary(r), QString::fromUtf8(c.told));
            EXPECT_FALSE(BidJournal::summary(r).contains(QLatin1String("No bid reached the site")));
        }
        // Read back as written.
        const std::optional<BidRecord> back = BidJournal::readLine(line);
        ASSERT_TRUE(back.has_value());
        // Formatting the read record gives the identical line, so kind, run, left flag and result
        // all survive reading.
        EXPECT_EQ(BidJournal::formatLine(*back), line);
    }
}

// unsettledRuns gives, in file order, the last record of each run whose last line's outcome is
// sending or no-answer. That covers runs 3, 4 and 7; runs 2, 5 and 6 end in an answer, a
// followup=end line or a failure. The line without a run, the damaged line and a missing file give
// nothing.
TEST(BidJournal, TheRunsLeftOpenAreTheOnesWhoseLastLineSaysNothingFinal)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bids.log");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const char* head = "local=2026-12-17T01:23:45.120 site=2026-12-17T04:23:50.120 ";
    const char* lines[] = {
        // A line of an older version: no run, never followed.
        "item=1 amount=5 mode=snipe lateness=0 form=found submitted=no answer=\"\" outcome=no-answer",
        // Sent and answered.
        "item=2 amount=5 mode=snipe lateness=0 form=found submitted=sending answer=- outcome=sending run=2-a",
        "item=2 amount=5 mode=snipe lateness=0 form=found submitted=yes answer=x outcome=high-bidder run=2-a",
        // Stopped while its confirmation was leaving: open.
        "item=3 amount=6 mode=snipe lateness=0 form=found submitted=sending answer=- outcome=sending run=3-a",
        // No answer seen: open until the end is read.
        "item=4 amount=7 mode=now lateness=0 form=found submitted=sending answer=- outcome=sending run=4-a",
        "item=4 amount=7 mode=now lateness=0 form=found submitted=unanswered answer=- outcome=no-answer run=4-a",
        // No answer seen, and the end read since: settled.
        "item=5 amount=8 mode=snipe lateness=0 form=found submitted=unanswered answer=- outcome=no-answer run=5-a",
        "item=5 amount=8 mode=snipe lateness=0 form=found submitted=unanswered answer=- outcome=won run=5-a "
        "followup=end",
        // The form was missing at the moment: nothing left.
        "item=6 amount=9 mode=snipe lateness=0 form=found submitted=sending answer=- outcome=sending run=6-a",
        "item=6 amount=9 mode=snipe lateness=0 form=missing submitted=no answer=- outcome=failed run=6-a",
        // A restart could not tell yet: open.
        "item=7 amount=9 mode=snipe lateness=0 form=found submitted=unanswered answer=- outcome=no-answer run=7-a "
        "followup=restart",
        "damaged line \"",
    };
    for (const char* line : lines)
        file.write(QByteArray(head) + line + '\n');
    file.close();

    // Each open run comes back with the kind, mode, amount and site time of its last line.
    const QList<BidRecord> open = BidJournal::unsettledRuns(path);
    QStringList got;
    for (const BidRecord& r : open)
        got << QStringLiteral("%1 %2 %3").arg(r.run, r.amount, resultCode(r.result));
    EXPECT_EQ(got,
        (QStringList {
            QStringLiteral("3-a 6 sending"), QStringLiteral("4-a 7 no-answer"), QStringLiteral("7-a 9 no-answer") }));
    ASSERT_EQ(open.size(), 3);
    EXPECT_EQ(open[0].kind, RecordKind::Sending);
    EXPECT_EQ(open[1].kind, RecordKind::Run);
    EXPECT_FALSE(open[1].sniping);
    EXPECT_EQ(open[2].kind, RecordKind::Interrupted);
    EXPECT_EQ(open[0].siteTime, QDateTime(QDate(2026, 12, 17), QTime(4, 23, 50, 120)));
    EXPECT_TRUE(BidJournal::unsettledRuns(dir.path() + QStringLiteral("/none.log")).isEmpty());
}

// One appended sending line is enough to leave its run open. append creates the j folder first.
TEST(BidJournal, AnAppendedSendingLineLeavesItsRunOpen)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/j/bids.log");
    BidRecord r = snipeRecord();
    r.kind = RecordKind::Sending;
    r.run = QStringLiteral("9-a");
    r.result = BidResult::Sending;
    ASSERT_TRUE(BidJournal::append(path, r));
    const QList<BidRecord> open = BidJournal::unsettledRuns(path);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].run, QStringLiteral("9-a"));
}

// readSiteAnswer takes the result from the answer page's title and text. A review page shown
// before confirming, and an empty page, give no result.
TEST(BidResult, TheSitesAnswersAreRead)
{
    const struct {
        const char* title;
        const char* text;
        std::optional<BidResult> result;
    } cases[] = {
        { "eBay - Bid Confirmation", "You are the current high bidder. Current price: US $12.00.",
            BidResult::HighBidder },
        { "eBay - Bid Confirmation", "You have been outbid by another bidder's maximum.", BidResult::Outbid },
        { "eBay - Bid Too Low", "Your maximum must be at least US $15.50.", BidResult::TooLow },
        { "eBay - Your bid is too low", "Your bid of 1.00 is too low.", BidResult::TooLow },
        { "eBay - Bidding Has Ended", "Bidding has ended on this item.", BidResult::Ended },
        { "eBay - Sign In", "The User ID or password you entered is incorrect.", BidResult::SignInRefused },
        { "eBay - Invalid Bid", "Invalid bid amount", BidResult::Failed },
        { "Place bid", "You're the highest bidder on this item", BidResult::HighBidder },
        { "Place bid", "You've been outbid. Someone else's max bid is higher.", BidResult::Outbid },
        { "eBay - Review and Confirm Bid", "By clicking Confirm Bid you commit to buy", std::nullopt },
        { "", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readSiteAnswer(QString::fromUtf8(c.title), QString::fromUtf8(c.text)), c.result);
    }
    // These are the result codes the journal writes, hyphenated as they appear in lines.
    EXPECT_EQ(resultCode(BidResult::SignInRefused), QStringLiteral("signin-refused"));
    EXPECT_EQ(resultCode(BidResult::NoAnswer), QStringLiteral("no-answer"));
}

// checkMaximum gives the amount with two decimals. A comma before two final digits is the decimal
// mark, and one before three is grouping. With bids the amount must be above the price; with none
// it may equal it; "?" skips the comparison. Signs, exponents, words, a currency sign, three
// decimals, a second point and numbers as long as 1234567890 are all refused.
TEST(MaximumBid, APositiveAmountInOneFormAboveThePrice)
{
    const struct {
        const char* typed;
        const char* price;
        const char* bids;
        // A null amount marks a refused entry, which must then carry a nonempty problem text.
        const char* amount; // nullptr: refused
    } cases[] = {
        { "25", "US $10.00", "2", "25.00" },
        { " 7 ", "?", "?", "7.00" },
        { "7.5", "?", "?", "7.50" },
        { "12,50", "?", "?", "12.50" },
        { "1,234.50", "?", "?", "1234.50" },
        { "10.00", "US $10.00", "0", "10.00" }, // no bids: the price is the least bid
        { "10.00", "US $10.00", "1", nullptr }, // with bids it must be above
        { "9.99", "US $10.00", "0", nullptr },
        { "", "?", "?", nullptr },
        { "abc", "?", "?", nullptr },
        { "0", "?", "?", nullptr },
        { "-5", "?", "?", nullptr },
        { "+5", "?", "?", nullptr },
        { "1e3", "?", "?", nullptr },
        { "inf", "?", "?", nullptr },
        { "10.505", "?", "?", nullptr },
        { "1.2.3", "?", "?", nullptr },
        { "$10", "?", "?", nullptr },
        { "1234567890", "?", "?", nullptr },
        { "1234567890123456789012345678901234567890", "?", "?", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const MaximumCheck check
            = checkMaximum(QString::fromUtf8(c.typed), QString::fromUtf8(c.price), QString::fromUtf8(c.bids));
        if (c.amount) {
            EXPECT_EQ(check.amount, QString::fromUtf8(c.amount));
        } else {
            EXPECT_FALSE(check.amount.has_value());
            EXPECT_FALSE(check.problem.isEmpty());
        }
    }
}

} // namespace
