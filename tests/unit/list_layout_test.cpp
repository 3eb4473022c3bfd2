#include "watchlist/ListLayout.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

class ListLayoutTest : public ::testing::Test {
protected:
    void put(const char* name, const char* text)
    {
        store.writeText(Keys::kWindow, QString::fromLatin1(name), QString::fromLatin1(text));
    }
    test::TempEnvironment env;
    SettingsStore store { env.storePath() };
};

} // namespace

TEST_F(ListLayoutTest, NothingKeptGivesANewListAscendingByItemAtTheDefaultSize)
{
    const ListLayout layout = readListLayout(store);
    EXPECT_TRUE(layout.columnWidths.isEmpty());
    EXPECT_EQ(layout.sortHeaderColumn, 0);
    EXPECT_EQ(layout.sortOrder, Qt::AscendingOrder);
    EXPECT_TRUE(layout.windowGeometry.isEmpty());
}

TEST_F(ListLayoutTest, WhatIsWrittenIsReadBackUnderAKeyOfItsOwn)
{
    ListLayout layout;
    layout.columnWidths = { 100, 300, 40, 90, 90, 150, 160, 20, 0, 0, 96, 80 };
    layout.sortHeaderColumn = 5;
    layout.sortOrder = Qt::DescendingOrder;
    layout.windowGeometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03 geometry\0bytes", 22);
    writeListLayout(store, layout);
    EXPECT_EQ(readListLayout(store), layout);
    EXPECT_EQ(store.readText(Keys::kWindow, QStringLiteral("ColumnWidths")),
        QStringLiteral("100,300,40,90,90,150,160,20,0,0,96,80"));
    EXPECT_EQ(store.readText(Keys::kWindow, QStringLiteral("SortOrder")), QStringLiteral("Descending"));
    // Nothing of it lands among the preferences or the items.
    EXPECT_TRUE(store.valuesOf(Keys::kPref).isEmpty());
    EXPECT_FALSE(store.keyExists(Keys::kItems));
}

TEST_F(ListLayoutTest, DamagedPartsReadAsTheirDefaultAndLeaveTheOthers)
{
    struct Case {
        const char* widths;
        const char* column;
        const char* order;
        bool widthsKept;
        bool sortKept;
    };
    const Case cases[] = {
        { "100,300,40,90,90,150,160,20,0,0,96,80", "3", "Ascending", true, true },
        { "100,300,40", "3", "Descending", false, true }, // too few
        { "100,300,40,90,90,150,160,20,0,0,96,80,5", "3", "Descending", false, true }, // too many
        { "100,300,x,90,90,150,160,20,0,0,96,0", "10", "Descending", false, true },
        { "100,-3,40,90,90,150,160,20,0,0,96,0", "0", "Descending", false, true },
        { "100,99999,40,90,90,150,160,20,0,0,96,0", "0", "Descending", false, true },
        { "100,300,40,90,90,150,160,20,0,0,96,0", "12", "Descending", true, false }, // no such column
        { "100,300,40,90,90,150,160,20,0,0,96,0", "11", "Descending", true, true }, // by group
        { "100,300,40,90,90,150,160,20,0,0,96,0", "-1", "Descending", true, false },
        { "100,300,40,90,90,150,160,20,0,0,96,0", "two", "Descending", true, false },
        { "100,300,40,90,90,150,160,20,0,0,96,0", "3", "down", true, false },
        { "", "", "", false, false },
    };
    for (const Case& c : cases) {
        put("ColumnWidths", c.widths);
        put("SortColumn", c.column);
        put("SortOrder", c.order);
        const ListLayout layout = readListLayout(store);
        EXPECT_EQ(layout.columnWidths.size(), c.widthsKept ? 12 : 0) << c.widths;
        if (c.sortKept) {
            EXPECT_EQ(layout.sortHeaderColumn, QString::fromLatin1(c.column).toInt()) << c.column << ' ' << c.order;
        } else {
            EXPECT_EQ(layout.sortHeaderColumn, 0) << c.column << ' ' << c.order;
            EXPECT_EQ(layout.sortOrder, Qt::AscendingOrder) << c.column << ' ' << c.order;
        }
    }
}

TEST_F(ListLayoutTest, WidthsKeptBeforeTheGroupColumnKeepItHidden)
{
    put("ColumnWidths", "100,300,40,90,90,150,160,20,0,0,96");
    const QList<int> expected { 100, 300, 40, 90, 90, 150, 160, 20, 0, 0, 96, 0 };
    EXPECT_EQ(readListLayout(store).columnWidths, expected);
}
