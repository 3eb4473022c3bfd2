#include "retrieval/ItemPage.h"

#include <gtest/gtest.h>

using namespace quillet;

TEST(TextCleanup, CleanspacesFoldsBlanksAndLineBreakPairsOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"   ", ""},
        {"a\r\n   b", "a b"},
        {"  x  y  ", "x y"},
        {"a\r\n\r\nb", "a b"},
        {"a\tb\rc\nd", "a\tb\rc\nd"}, // tabs and lone CR/LF stay
        {"a\xa0 b", "a\xa0 b"},       // non-breaking space is not a blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanspaces(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(TextCleanup, StriptagsDropsTagsAndUnclosedTail)
{
    EXPECT_EQ(striptags(QStringLiteral("2 days <span class=x>(5 hours)</span>")), QStringLiteral("2 days (5 hours)"));
    EXPECT_EQ(striptags(QStringLiteral("a > b")), QStringLiteral("a > b"));
    EXPECT_EQ(striptags(QStringLiteral("keep <this")), QStringLiteral("keep "));
    EXPECT_EQ(striptags(QString()), QString());
}
