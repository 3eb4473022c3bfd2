// What the add box takes as an item number: 1 to 19 digits, typed with blanks
// around or pasted as an item address; anything else is refused.
#include "watchlist/AddItem.h"

#include <gtest/gtest.h>

using namespace quillet;

// Each case goes through isItemNumber as Latin-1 text, and a failure quotes the text so that a
// stray blank is visible. The 19- and 20-digit pair fixes the upper bound. The cases with a blank
// or tab in front or behind show that isItemNumber trims nothing itself.
TEST(ItemNumber, OneToNineteenDigitsAndNothingElse)
{
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        { "0", true },
        { "7", true },
        { "110100000002", true },
        { "1234567890123456789", true }, // 19 digits
        { "12345678901234567890", false }, // 20 digits
        { "", false },
        { "hello", false },
        { "abc", false },
        { "12 34", false },
        { " 12", false },
        { "12 ", false },
        { "-5", false },
        { "+5", false },
        { "1.5", false },
        { "1e3", false },
        { "12a", false },
        { "\t5", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isItemNumber(QString::fromLatin1(c.text)), c.number) << '"' << c.text << '"';
    // Digits of other scripts are no item numbers either.
    EXPECT_FALSE(isItemNumber(QStringLiteral("\u0661\u0662\u0663")));
    EXPECT_FALSE(isItemNumber(QStringLiteral("\uff11\uff12")));
}

// addNumberText turns what was typed into the text the add box checks. The cases expect blanks
// around it to be trimmed, and an item address to give the digits after "item=" or after "itemZ".
// A non-digit in that place, as in "itemZhello" or "item=5x", leaves no number.
TEST(ItemNumber, WhatTheAddBoxTakes)
{
    const struct {
        const char* typed;
        // A refused case only asks that the result fail isItemNumber, so any text addNumberText
        // hands back for it passes.
        const char* number; // nullptr: refused
    } cases[] = {
        { "4711", "4711" },
        { "  4711  ", "4711" },
        { " 1234567890123456789 ", "1234567890123456789" },
        { "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=110100000002&ssPageName=ADME:B", "110100000002" },
        { " http://cgi.example.com/Blue-Vase_W0QQitemZ4714QQcategoryZ1QQcmdZViewItem", "4714" },
        { "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=5", "5" },
        { "hello", nullptr },
        { "", nullptr },
        { "   ", nullptr },
        { "12 34", nullptr },
        { "12345678901234567890", nullptr },
        { "-5", nullptr },
        { "4.5", nullptr },
        { "http://cgi.example.com/X_W0QQitemZhelloQQcmdZViewItem", nullptr },
        { "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=5x", nullptr },
    };
    for (const auto& c : cases) {
        const QString number = addNumberText(QString::fromLatin1(c.typed));
        if (c.number) {
            // Both checks are needed for an accepted case: isItemNumber confirms the add box would
            // take the result, and the exact text fixes which digits were cut out of an address.
            EXPECT_TRUE(isItemNumber(number)) << '"' << c.typed << '"';
            EXPECT_EQ(number, QString::fromLatin1(c.number)) << '"' << c.typed << '"';
        } else {
            // The message shows what addNumberText gave back, because a refused entry may still
            // yield some text.
            EXPECT_FALSE(isItemNumber(number)) << '"' << c.typed << "\" gave " << qPrintable(number);
        }
    }
}
