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
                       "mode=snipe lateness=1.5 form=found submitted=yes answer=\"eBay - Bid Confirmation\""));

    BidRecord failed;
    failed.item = QStringLiteral("7");
    failed.amount = QStringLiteral("abc def");
    failed.failure = QStringLiteral("the bid page did not load");
    EXPECT_EQ(BidJournal::formatLine(failed),
        QStringLiteral("local=- site=- item=7 amount=\"abc def\" mode=now lateness=0 form=missing submitted=no "
                       "answer=\"\" failure=\"the bid page did not load\""));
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
        EXPECT_TRUE(line.endsWith(c.written)) << qPrintable(line);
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

TEST(BidJournal, SummarySaysWhetherTheBidWasSent)
{
    const BidRecord sent = snipeRecord();
    EXPECT_EQ(BidJournal::summary(sent),
        QStringLiteral("Snipe of 10.50 on item 110100000001 sent to the site at 04:23:50 (site time). The site "
                       "answered: eBay - Bid Confirmation"));

    BidRecord noForm = snipeRecord();
    noForm.sniping = false;
    noForm.confirmationFound = false;
    noForm.confirmationSubmitted = false;
    noForm.answerTitle = QStringLiteral("eBay - Bid Too Low");
    EXPECT_EQ(BidJournal::summary(noForm),
        QStringLiteral("Bid of 10.50 on item 110100000001 was NOT sent: the site showed no bid confirmation form. "
                       "Page shown: eBay - Bid Too Low"));

    BidRecord failed = noForm;
    failed.answerTitle.clear();
    failed.failure = QStringLiteral("the bid page did not load");
    EXPECT_EQ(BidJournal::summary(failed),
        QStringLiteral("Bid of 10.50 on item 110100000001 was NOT sent: the bid page did not load."));
}

TEST(MaximumBid, TextThatIsNoNumberBecomesZero)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        { "25", "25" },
        { "10.50", "10.50" },
        { " 7 ", " 7 " },
        { "1e3", "1e3" },
        { "-5", "-5" },
        { "12,50", "12,50" }, // the user's own locale
        { "abc", "0" },
        { "", "0" },
        { "  ", "0" },
        { "10.50 EUR", "0" },
        { "$10", "0" },
        { "inf", "0" },
        { "nan", "0" },
        { "1.2.3", "0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(validatedMaximum(QString::fromUtf8(c.typed), german), QString::fromUtf8(c.kept)) << c.typed;
}

} // namespace
