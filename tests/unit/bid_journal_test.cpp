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

int modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 0777);
}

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
    EXPECT_EQ(content, BidJournal::formatLine(first).toUtf8() + '\n' + BidJournal::formatLine(second).toUtf8() + '\n');
    EXPECT_EQ(BidJournal::lastLine(path), BidJournal::formatLine(second));
}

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
    EXPECT_EQ(BidJournal::summary(refused),
        QStringLiteral("Bid of 10.50 on item 110100000001: The site refused the sign-in. No bid reached the site."));
}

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
    EXPECT_EQ(resultCode(BidResult::SignInRefused), QStringLiteral("signin-refused"));
    EXPECT_EQ(resultCode(BidResult::NoAnswer), QStringLiteral("no-answer"));
}

TEST(MaximumBid, APositiveAmountInOneFormAboveThePrice)
{
    const struct {
        const char* typed;
        const char* price;
        const char* bids;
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
