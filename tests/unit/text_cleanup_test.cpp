/*
 * Checks collapseBlanks and stripTags against small inputs, each paired with the exact text
 * expected back.
 */
#include "common/Blanks.h"
#include "site/ItemPage.h"

#include <gtest/gtest.h>

using namespace quillet;

TEST(TextCleanup, CollapseBlanksFoldsBlanksAndLineBreakPairsOnly)
{
    // In "a\r\r\n\nb" only the CR LF pair in the middle is folded into a blank, so the lone CR
    // before it and the lone LF after it stay.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "   ", "" }, { "a\r\n   b", "a b" }, { "  x  y  ", "x y" }, { "a\r\n\r\nb", "a b" }, { "a \r\n b", "a b" },
        { "\r\n x \r\n", "x" }, { "a\r\r\n\nb", "a\r \nb" }, // pairs are taken left to right
        { "a\tb\rc\nd", "a\tb\rc\nd" }, // tabs and lone CR/LF stay
        { "a\xa0 b", "a\xa0 b" }, // non-breaking space is not a blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(collapseBlanks(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(TextCleanup, StripTagsDropsTagsAndUnclosedTail)
{
    EXPECT_EQ(stripTags(QStringLiteral("2 days <span class=x>(5 hours)</span>")), QStringLiteral("2 days (5 hours)"));
    EXPECT_EQ(stripTags(QStringLiteral("a > b")), QStringLiteral("a > b"));
    // An unclosed "<" drops everything from it to the end, while a lone ">" is kept as text.
    EXPECT_EQ(stripTags(QStringLiteral("keep <this")), QStringLiteral("keep "));
    EXPECT_EQ(stripTags(QString()), QString());
}
