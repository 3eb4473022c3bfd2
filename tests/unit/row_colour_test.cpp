/*
 * Checks how a watch-list row's state colour follows from its end-time cell text, its high bidder,
 * the user's login, the site's current time and the time of its last read. The colour helper
 * passes one instant as both now and last read, so an ended row always counts as read after its
 * end. Later tests pass the last read separately, or as std::nullopt, to show that a read at the
 * end or within kEndMarginMs of it leaves an ended row of the user's cyan. The end text is written
 * with DateText::toCellText in the same locale rowColour is told to parse with, and colourAll and
 * finalReadMissing are held to the same rules.
 */
#include "watchlist/ReadTimes.h"
#include "watchlist/RowColour.h"
#include "watchlist/WatchListModel.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// The C locale has a fixed date format, so the end-time text built here does not depend on the
// machine's own locale.
const QLocale kLocale { QLocale::C };
// Most cases set their now and read times as offsets from this single end instant.
const QDateTime kEnd(QDate(2007, 1, 15), QTime(12, 0, 0));

// End-time cell text for kEnd, written in kLocale, which is also the locale colour passes to
// rowColour.
QString endText()
{
    return DateText::toCellText(kEnd, kLocale);
}

// The row's page was read just now, so an ended row counts as read after its end.
quint32 colour(const QString& endtime, const QString& highBidder, const QString& login, const QDateTime& siteNow)
{
    // The returned value is converted with toUInt so it can be compared with the RowColours
    // numbers.
    return rowColour(endtime, highBidder, login, siteNow, siteNow, kLocale).toUInt();
}

} // namespace

// Two questions decide the state: has the site time passed the end, and is the high bidder exactly
// the login. Running rows are white for others and cyan for the user; ended rows are red for
// others and green for the user.
TEST(RowColour, StateByEndTimeAndHighBidder)
{
    const QString me = QStringLiteral("anna77");
    const QDateTime before = kEnd.addSecs(-1);
    const QDateTime after = kEnd.addSecs(1);
    struct Case {
        QString highBidder;
        QDateTime now;
        quint32 expected;
    };
    // The login must match exactly: a different letter case or a trailing blank makes the row
    // someone else's, so those rows turn red, not green, after the end.
    const Case cases[] = {
        { QStringLiteral("bob"), before, RowColours::kWhite },
        { QStringLiteral("bob"), kEnd, RowColours::kWhite }, // "later than": not at the end second itself
        { QStringLiteral("bob"), after, RowColours::kRed },
        { me, before, RowColours::kCyan },
        { me, after, RowColours::kGreen },
        { QStringLiteral("Anna77"), before, RowColours::kWhite }, // letter case counts
        { QStringLiteral("Anna77"), after, RowColours::kRed },
        { QStringLiteral("anna77 "), after, RowColours::kRed },
    };
    for (const Case& c : cases)
        EXPECT_EQ(colour(endText(), c.highBidder, me, c.now), c.expected)
            << qPrintable(c.highBidder) << " at " << qPrintable(c.now.toString(Qt::ISODate));
}

TEST(RowColour, SiteOffsetMovesTheEnd)
{
    // Site clock 30 s ahead of the local clock: 11:59:30 local is past 12:00:00 on the site.
    const int offsetSeconds = 30;
    // Local 11:59:31 plus the 30 s offset is 12:00:01 on the site, one second past the end, so
    // bob's row is red and the user's green; two seconds earlier the site reads 11:59:59 and the
    // row is still white.
    const QDateTime local(QDate(2007, 1, 15), QTime(11, 59, 31));
    EXPECT_EQ(
        colour(endText(), QStringLiteral("bob"), QStringLiteral("me"), local.addSecs(offsetSeconds)), RowColours::kRed);
    EXPECT_EQ(colour(endText(), QStringLiteral("me"), QStringLiteral("me"), local.addSecs(offsetSeconds)),
        RowColours::kGreen);
    EXPECT_EQ(colour(endText(), QStringLiteral("bob"), QStringLiteral("me"), local.addSecs(-2).addSecs(offsetSeconds)),
        RowColours::kWhite);
}

// Texts that parse as no date, including an empty one and the word Ended, keep a row running
// however late it is: white for others, cyan for the user.
TEST(RowColour, RowsWithoutAnEndDateNeverCountAsEnded)
{
    const QDateTime farLater(QDate(2099, 1, 1), QTime(0, 0));
    for (const char* endtime : { "?", "(Info not found)", "", "Ended" }) {
        EXPECT_EQ(colour(QString::fromLatin1(endtime), QStringLiteral("bob"), QStringLiteral("me"), farLater),
            RowColours::kWhite)
            << endtime;
        EXPECT_EQ(colour(QString::fromLatin1(endtime), QStringLiteral("me"), QStringLiteral("me"), farLater),
            RowColours::kCyan)
            << endtime;
    }
}

// An empty login and an empty high bidder are equal strings, yet the row is not the user's: red
// after the end, white before, never green or cyan.
TEST(RowColour, WithoutAUserNameNoRowIsTheUsers)
{
    EXPECT_EQ(colour(endText(), QString(), QString(), kEnd.addSecs(5)), RowColours::kRed);
    EXPECT_EQ(colour(endText(), QString(), QString(), kEnd.addSecs(-5)), RowColours::kWhite);
}

TEST(RowColour, DatesAreReadInTheGivenLocale)
{
    const QLocale de(QStringLiteral("de_DE"));
    // The German text for kEnd only parses in the German locale. Parsed, one second past the end
    // gives red even with no last read; unparsed, the row stays white.
    const QString german = DateText::toCellText(kEnd, de);
    EXPECT_EQ(rowColour(german, QStringLiteral("x"), QStringLiteral("me"), kEnd.addSecs(1), std::nullopt, de).toUInt(),
        RowColours::kRed);
    // The same text is no date in the C locale, and the other way round.
    const QString plain = endText();
    EXPECT_EQ(
        rowColour(german, QStringLiteral("x"), QStringLiteral("me"), kEnd.addSecs(1), std::nullopt, kLocale).toUInt(),
        RowColours::kWhite);
    EXPECT_EQ(rowColour(plain, QStringLiteral("x"), QStringLiteral("me"), kEnd.addSecs(1), std::nullopt, de).toUInt(),
        RowColours::kWhite);
    EXPECT_EQ(
        rowColour(plain, QStringLiteral("x"), QStringLiteral("me"), kEnd.addSecs(1), std::nullopt, kLocale).toUInt(),
        RowColours::kRed);
}

// colourAll writes a colour into every row from its end time, its high bidder, the login and the
// last read held in ReadTimes, replacing whatever value was there.
TEST(RowColour, ColourAllRewritesEveryRow)
{
    WatchListModel model;
    const QString ended = DateText::toCellText(kEnd.addSecs(-60), kLocale);
    const QString running = DateText::toCellText(kEnd.addSecs(60), kLocale);
    // With kEnd as now, the ended row closed a minute before and the running row closes a minute
    // after; afterEnd falls 30 s after the ended row's end and beforeEnd 30 s before it.
    const QDateTime afterEnd = kEnd.addSecs(-30);
    const QDateTime beforeEnd = kEnd.addSecs(-90);
    struct Row {
        QString endtime;
        QString highBidder;
        std::optional<QDateTime> lastRead;
        quint32 expected;
    };
    // A read after the end gives green and one before it leaves cyan; another bidder is red
    // whatever the read; a running row stays cyan; a row of ? with no read stays white.
    const Row rows[] = {
        { ended, QStringLiteral("me"), afterEnd, RowColours::kGreen },
        { ended, QStringLiteral("me"), beforeEnd, RowColours::kCyan },
        { ended, QStringLiteral("x"), afterEnd, RowColours::kRed },
        { running, QStringLiteral("me"), afterEnd, RowColours::kCyan },
        { QStringLiteral("?"), QStringLiteral("?"), std::nullopt, RowColours::kWhite },
    };
    ReadTimes reads;
    for (const Row& r : rows) {
        // The item key comes from the row count before appending, so each row gets a distinct key
        // for ReadTimes.
        WatchRow row = WatchRow::added(QString::number(model.rowCount() + 1));
        row[Column::EndTime] = r.endtime;
        row[Column::HighBidder] = r.highBidder;
        row[Column::Colour] = QString::number(RowColours::kBlue); // stale value, must be replaced
        // Rows without a read time get no record, so colourAll finds no last read for them.
        if (r.lastRead)
            reads.record(row.item(), *r.lastRead);
        model.appendRow(row);
    }
    colourAll(model, QStringLiteral("me"), kEnd, reads, kLocale);
    // Model rows are addressed from 1, so row i pairs with rows[i - 1].
    for (int i = 1; i <= model.rowCount(); ++i)
        EXPECT_EQ(model.cell(i, Column::Colour), QString::number(rows[i - 1].expected)) << i;
}

// A row the user led at its last read may have been outbid after that read:
// green needs a read asked for after the end; until then it stays cyan.
TEST(RowColour, WonOnlyFromAReadAfterTheEnd)
{
    const QString me = QStringLiteral("me");
    const QDateTime after = kEnd.addSecs(5);
    struct Case {
        const char* what;
        QString highBidder;
        std::optional<QDateTime> lastRead;
        quint32 expected;
        bool finalReadMissing;
    };
    // A read up to kEndMarginMs after the end may still have come before the site itself ended the
    // row, so such a read leaves cyan and the final read still counts as missing.
    const Case cases[] = {
        { "never read", me, std::nullopt, RowColours::kCyan, true },
        { "read before the end", me, kEnd.addSecs(-2), RowColours::kCyan, true },
        { "read at the end second", me, kEnd, RowColours::kCyan, true },
        { "read within the site clock's uncertainty after the end", me, kEnd.addMSecs(kEndMarginMs), RowColours::kCyan,
            true },
        { "read after the end", me, kEnd.addSecs(1), RowColours::kGreen, false },
        { "another bidder, never read", QStringLiteral("x"), std::nullopt, RowColours::kRed, true },
        { "another bidder, read after", QStringLiteral("x"), kEnd.addSecs(1), RowColours::kRed, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowColour(endText(), c.highBidder, me, after, c.lastRead, kLocale).toUInt(), c.expected) << c.what;
        // finalReadMissing ignores the bidder: it depends only on whether the row has ended past
        // the margin and whether its last read comes after end plus margin.
        EXPECT_EQ(finalReadMissing(endText(), after, c.lastRead, kLocale), c.finalReadMissing) << c.what;
    }
    // Before the end nothing is missing; a row without a date has no end to wait for.
    EXPECT_FALSE(finalReadMissing(endText(), kEnd.addSecs(-1), std::nullopt, kLocale));
    // Nor while the end may not yet have come on the site's own clock.
    EXPECT_FALSE(finalReadMissing(endText(), kEnd.addMSecs(kEndMarginMs), std::nullopt, kLocale));
    // With no read, the final read becomes missing one millisecond past the margin; at exactly the
    // margin it is not yet.
    EXPECT_TRUE(finalReadMissing(endText(), kEnd.addMSecs(kEndMarginMs + 1), std::nullopt, kLocale));
    EXPECT_FALSE(finalReadMissing(QStringLiteral("?"), after, std::nullopt, kLocale));
}
