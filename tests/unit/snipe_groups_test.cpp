// Snipe groups: how typed names are kept and compared, which rows a won row
// of a group stands down, and when a running snipe's group holds a win.
#include "bidding/SnipeGroups.h"
#include "watchlist/GroupName.h"
#include "watchlist/WatchListModel.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Colours are stored in the model as decimal text, so the constants are turned into the same text
// for comparison.
const QString kGreen = QString::number(RowColours::kGreen);
const QString kCyan = QString::number(RowColours::kCyan);
const QString kRed = QString::number(RowColours::kRed);
const QString kWhite = QString::number(RowColours::kWhite);

// Starts from a freshly added row and overwrites only the group, the max-bid cell and the colour,
// the cells the group rules read.
WatchRow row(const QString& item, const QString& group, const QString& mybid, const QString& colour)
{
    WatchRow r = WatchRow::added(item, QStringLiteral("Title ") + item, QStringLiteral("$5.00"));
    r[Column::Group] = group;
    r[Column::MyMaxBid] = mybid;
    r[Column::Colour] = colour;
    return r;
}

} // namespace

// cleaned trims the ends, folds inner runs of blanks into one space and cuts to
// GroupName::kMaxLength. key is the cleaned name in lower case, non-ASCII letters included. Blank
// input gives an empty name and key.
TEST(GroupName, TypedNamesAreKeptTrimmedAndShortAndCompareWithoutLetterCase)
{
    struct Case {
        QString typed;
        QString kept;
        QString key;
    };
    // Forty letters stay whole while the two after them are cut away, so the cut falls after the
    // fortieth character.
    const QString forty = QString(40, QLatin1Char('x'));
    const Case cases[] = {
        { QStringLiteral("GPU"), QStringLiteral("GPU"), QStringLiteral("gpu") },
        { QStringLiteral("  gpu \t"), QStringLiteral("gpu"), QStringLiteral("gpu") },
        { QStringLiteral("Graphics   card"), QStringLiteral("Graphics card"), QStringLiteral("graphics card") },
        { QStringLiteral("   "), QString(), QString() },
        { QString(), QString(), QString() },
        { QStringLiteral("Ärger"), QStringLiteral("Ärger"), QStringLiteral("ärger") },
        { forty + QStringLiteral("yz"), forty, forty },
        // A cut that lands on a blank does not keep it.
        { QString(39, QLatin1Char('a')) + QStringLiteral(" bc"), QString(39, QLatin1Char('a')),
            QString(39, QLatin1Char('a')) },
        // Nor half of a character outside the basic plane.
        { QString(39, QLatin1Char('a')) + QStringLiteral("\U0001F600"), QString(39, QLatin1Char('a')),
            QString(39, QLatin1Char('a')) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        EXPECT_EQ(GroupName::cleaned(c.typed), c.kept);
        EXPECT_EQ(GroupName::key(c.typed), c.key);
        EXPECT_LE(GroupName::cleaned(c.typed).size(), GroupName::kMaxLength);
    }
}

// Comparison goes by key, so letter case and outer blanks do not count, but two empty keys never
// match: a row without a group shares a group with no one.
TEST(SnipeGroups, NamesAreOneGroupAsAUserMeansThem)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        { "GPU", "GPU", true },
        { "GPU", "gpu ", true },
        { " Gpu", "gPU", true },
        { "GPU", "GPU 2", false },
        { "GPU", "Lamp", false },
        { "", "", false }, // rows without a group are in none
        { "  ", "", false },
        { "GPU", "", false },
    };
    // Both orders are checked, so sameGroup must be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(SnipeGroups::sameGroup(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same)
            << c.a << " / " << c.b;
        EXPECT_EQ(SnipeGroups::sameGroup(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.same)
            << c.b << " / " << c.a;
    }
}

// standDown turns each armed row of a won group ("S:" prefix, upper case only) into a watching row
// ("W:" with the same amount), notes it "Group won" and returns its item number. Rows in other
// states, in other groups or in no group are left alone, and so is an armed row marked as won
// itself.
TEST(SnipeGroups, AWonRowStandsDownTheArmedRowsOfItsGroupOnly)
{
    // The first row is won; every other row is judged against it.
    struct Case {
        const char* what;
        const char* group;
        const char* mybid;
        const char* colour;
        const char* mybidAfter;
        bool note;
    };
    const Case cases[] = {
        { "armed, same group", "GPU", "S: 30.00", "16777215", "W: 30.00", true },
        { "armed, same group in other letters and blanks", " gpu ", "S: 12", "16776960", "W: 12", true },
        { "armed, other group", "Lamp", "S: 30.00", "16777215", "S: 30.00", false },
        { "armed, no group", "", "S: 30.00", "16777215", "S: 30.00", false },
        { "armed, blank group", "   ", "S: 30.00", "16777215", "S: 30.00", false },
        { "watching, same group", "GPU", "W: 5", "16777215", "W: 5", false },
        { "running, same group", "GPU", "B: 30.00", "16777215", "B: 30.00", false },
        { "ended, same group", "GPU", "E: 30.00", "255", "E: 30.00", false },
        { "lower-case s is not armed", "GPU", "s: 30.00", "16777215", "s: 30.00", false },
        { "armed, same group, won itself", "GPU", "S: 30.00", "65280", "S: 30.00", false },
    };
    WatchListModel model;
    model.appendRow(row(QStringLiteral("100"), QStringLiteral("GPU"), QStringLiteral("E: 40.00"), kGreen));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        model.appendRow(row(QString::number(200 + i), QString::fromUtf8(c.group), QString::fromUtf8(c.mybid),
            QString::fromUtf8(c.colour)));
    }
    // Model rows count from 1: the won item 100 is row 1, and case i is item 200 + i at row i + 2.
    const WatchRow wonBefore = model.row(1);

    // Built in case order, so standDown must report items in row order.
    QStringList expected;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        if (cases[i].note)
            expected.append(QString::number(200 + i));
    }
    EXPECT_EQ(SnipeGroups::standDown(model), expected);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString item = QString::number(200 + i);
        EXPECT_EQ(model.cell(i + 2, Column::MyMaxBid), QString::fromUtf8(c.mybidAfter));
        EXPECT_EQ(model.note(item), c.note ? QStringLiteral("Group won") : QString());
    }
    // The won row that caused the stand-down is left untouched.
    EXPECT_EQ(model.row(1), wonBefore);
    // Done once: a second pass finds nothing more to do.
    EXPECT_TRUE(SnipeGroups::standDown(model).isEmpty());
}

// Only a green row counts as won, and only when it has a group.
TEST(SnipeGroups, NothingIsWonWhileNoRowOfTheGroupIsGreen)
{
    WatchListModel model;
    // Cyan: high bidder while running, or ended but not read since; red: lost.
    model.appendRow(row(QStringLiteral("1"), QStringLiteral("GPU"), QStringLiteral("E: 40"), kCyan));
    model.appendRow(row(QStringLiteral("2"), QStringLiteral("GPU"), QStringLiteral("E: 40"), kRed));
    model.appendRow(row(QStringLiteral("3"), QStringLiteral("GPU"), QStringLiteral("S: 40"), kWhite));
    // A won row without a group holds back no one.
    model.appendRow(row(QStringLiteral("4"), QString(), QStringLiteral("E: 40"), kGreen));
    EXPECT_TRUE(SnipeGroups::wonGroups(model).isEmpty());
    EXPECT_TRUE(SnipeGroups::standDown(model).isEmpty());
    // With no won group there is nothing to stand down: the armed row 3 keeps its "S: 40".
    EXPECT_EQ(model.cell(3, Column::MyMaxBid), QStringLiteral("S: 40"));
    EXPECT_FALSE(SnipeGroups::groupWonFor(model, QStringLiteral("3")));

    // Turning row 1 green is enough, and the group comes back as its lower-case key.
    model.setCell(1, Column::Colour, kGreen);
    EXPECT_EQ(SnipeGroups::wonGroups(model), QSet<QString>({ QStringLiteral("gpu") }));
}

TEST(SnipeGroups, ARunningSnipeLearnsWhetherAnotherRowOfItsGroupIsWon)
{
    WatchListModel model;
    model.appendRow(row(QStringLiteral("1"), QStringLiteral("GPU"), QStringLiteral("B: 30"), kWhite));
    model.appendRow(row(QStringLiteral("2"), QStringLiteral("gpu"), QStringLiteral("E: 30"), kCyan));
    model.appendRow(row(QStringLiteral("3"), QStringLiteral("Lamp"), QStringLiteral("E: 30"), kGreen));
    model.appendRow(row(QStringLiteral("4"), QString(), QStringLiteral("B: 30"), kWhite));
    // Row 2 is not green yet, so item 1 has no won group-mate.
    EXPECT_FALSE(SnipeGroups::groupWonFor(model, QStringLiteral("1")));

    // Row 2's group is typed "gpu", yet it counts for item 1's "GPU".
    model.setCell(2, Column::Colour, kGreen);
    // groupWonFor is true only when another row with the same group key is green. The won row
    // itself, a lone won row, a row without a group and an item not on the list all give false.
    struct Case {
        const char* item;
        bool groupWon;
    };
    const Case cases[] = {
        { "1", true }, // its group-mate is won
        { "2", false }, // the won row itself
        { "3", false }, // won, alone in its group
        { "4", false }, // no group
        { "9", false }, // not on the list
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnipeGroups::groupWonFor(model, QString::fromLatin1(c.item)), c.groupWon) << c.item;
}
