#include "retrieval/ParsedItemPage.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// An item page padded with a seller's description to the given size.
QByteArray pageOfSize(qsizetype bytes)
{
    QByteArray page = "<html><script>cfg.surl='http://cgi.ebay.com/Oak-Frame_W0QQitemZ1QQcmdZViewItem';</script>"
                      "<table><tr><td>Current bid:</td><td><b>US $8.00</b></td></tr><tr><td>History:</td><td>"
                      "<a href=\"x?ViewBids&amp;item=1\">3 bids</a></td></tr><tr><td>High bidder:</td><td>"
                      "<a href=\"x?userid=kim&amp;i=1\">kim</a></td></tr><tr><td>Time left:</td><td><b>2 hours"
                      "</b></td></tr><tr><td>End time:</td><td>Jan-15-07 18:30:00 PST</td></tr></table><p>";
    while (page.size() < bytes - 12)
        page += "Solid oak. ";
    page += "</p></html>";
    return page;
}

} // namespace

// Small pages are parsed where they are asked for, big ones on a worker:
// either way the result is the parser's own.
TEST(ParsedItemPage, InPlaceOrAsideGivesTheParsersResult)
{
    for (const qsizetype size :
        { qsizetype(600), kParseInPlaceBytes, kParseInPlaceBytes + 1, 3 * kParseInPlaceBytes }) {
        const QByteArray page = pageOfSize(size);
        const ParsedItemPage expected = parseItemPageBody(page);
        const std::optional<ParsedItemPage> parsed = parseItemPageInPlaceOrAside(page);
        ASSERT_TRUE(parsed.has_value()) << size;
        EXPECT_EQ(parsed->fields, expected.fields) << size;
        EXPECT_EQ(parsed->fields.highBidder, QStringLiteral("kim")) << size;
        EXPECT_EQ(parsed->end, expected.end) << size;
        EXPECT_TRUE(parsed->end.has_value()) << size;
    }
}
