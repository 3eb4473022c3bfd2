/*
 * Tests readDroppedText, which decides whether dropped text becomes an item number to add, and
 * addNumberText, which cleans typed or pasted text. A plain number is accepted exactly as dropped.
 * In a link, the number is taken from between a start marker and an end marker, matched
 * case-insensitively, and a link missing either marker or the number is refused. Blanks and line
 * breaks inside such a number are tidied. Cut positions are counted in the dropped text itself,
 * not in a case-folded copy.
 */
#include "watchlist/AddItem.h"
#include "watchlist/DropText.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {
// number is compared only for accepted cases.
struct DropCase {
    const char* dropped;
    bool accepted;
    const char* number;
};
} // namespace

TEST(DropText, ClassifiesDroppedTexts)
{
    // Signs and one decimal point pass for a plain number. An exponent, a thousands comma, a
    // second point or a trailing newline are refused.
    const DropCase cases[] = {
        { "123456789", true, "123456789" },
        { " 123456789", true, " 123456789" }, // added exactly as dropped, blank included
        { "123456789  ", true, "123456789  " },
        { "-42", true, "-42" },
        { "+7.5", true, "+7.5" },
        { ".5", true, ".5" },
        { "http://search.ebay.com/search/search.dll?x=1QQitemZ3014567890QQcategoryZ1QQrdZ1", true, "3014567890" },
        { "HTTP://SEARCH.EBAY.COM/XQQITEMZ3014567890QQCATEGORYZ1", true, "3014567890" },
        { "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=3014567890&ssPageName=ADME:B", true, "3014567890" },
        { "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewItem&ITEM=301 &SSPageName=x", true, "301" },
        // The item-page markers are not looked for once "itemz" appears anywhere.
        { "ViewItem&item=1&ss itemz 22 qq", true, "22" },
        { "item=&ss", false, "" }, // a link without a number
        { "QQitemZ   QQcategoryZ1", false, "" },
        { "ViewItem&item=\t&ss", false, "" },
        { "watch this", false, "" },
        { "", false, "" },
        { "   ", false, "" },
        { "-", false, "" },
        { "1.2.3", false, "" },
        { "1e5", false, "" },
        { "1,000", false, "" },
        { "123\n", false, "" },
        { "ViewItem&item=3014567890", false, "" }, // start marker without the end marker
        { "QQitemZ3014567890", false, "" }, // likewise for search-result links
        { "QQitemZ3014567890 &ss=1 item=", false, "" },
    };
    // An accepted text must give AddNumber with the exact number; every other text must give
    // CantDrop.
    for (const DropCase& c : cases) {
        const DropResult result = readDroppedText(QString::fromLatin1(c.dropped));
        if (c.accepted) {
            EXPECT_EQ(result.kind, DropResult::Kind::AddNumber) << c.dropped;
            EXPECT_EQ(result.number, QString::fromLatin1(c.number)) << c.dropped;
        } else {
            EXPECT_EQ(result.kind, DropResult::Kind::CantDrop) << c.dropped;
        }
    }
}

TEST(DropText, NumberInsideALinkGoesThroughTheBlankCleanUp)
{
    // The blanks and CR LF inside the number collapse to a single space, and the ends are trimmed,
    // so "  12\r\n  34 " becomes "12 34".
    const DropResult result = readDroppedText(QStringLiteral("x&item=  12\r\n  34 &ss"));
    EXPECT_EQ(result.kind, DropResult::Kind::AddNumber);
    EXPECT_EQ(result.number, QStringLiteral("12 34"));
}

TEST(DropText, PositionsStayThoseOfTheDroppedTextWhateverItsCase)
{
    // U+0130 lower-cases to two code units in full case mapping; the cut must not shift.
    const DropResult result = readDroppedText(QStringLiteral("\u0130\u0130\u0130&ITEM=555&SS"));
    EXPECT_EQ(result.kind, DropResult::Kind::AddNumber);
    EXPECT_EQ(result.number, QStringLiteral("555"));
}

TEST(AddNumberText, TrimsBlanksAndTakesTheNumberOutOfAPastedAddress)
{
    const struct {
        const char* typed;
        const char* number;
    } cases[] = {
        { "  12 34  ", "12 34" },
        { "   ", "" },
        { "\t5", "\t5" },
        { " 110100000002 ", "110100000002" },
        { "-5.", "-5." },
        { "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=110100000002&ssPageName=ADME:B", "110100000002" },
        { "  http://cgi.example.com/Blue-Vase_W0QQitemZ110100000013QQcategoryZ870QQcmdZViewItem  ", "110100000013" },
        { "HTTP://CGI.EXAMPLE.COM/X_W0QQITEMZ77QQCMDZVIEWITEM", "77" },
        // The item page address as "Goto Item Page" opens it: the number ends the text.
        { "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=5", "5" },
        { "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=5x",
            "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=5x" },
        { "vase", "vase" },
    };
    // Outer spaces are trimmed, but a leading tab is kept. An item-page address gives its number
    // only when the number ends the text, as "5x" shows. Text that is neither a number nor such an
    // address is returned unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(addNumberText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.number)) << c.typed;
}
