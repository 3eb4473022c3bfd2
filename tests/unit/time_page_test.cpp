// Reading the site's official time page.
#include "site/TimePage.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

TEST(TimePage, TheTimeIsReadFromTheBoldTextAfterTheMarker)
{
    // Marker and tag case do not matter, and the time is taken as written without applying the
    // zone, so 10:30:05 PST stays 10:30:05. A marker with no bold text after it gives NoMarker. A
    // bold text that is not a date gives Failed.
    const struct {
        const char* page;
        PageTime::Kind kind;
        const char* site; // yyyy-MM-dd HH:mm:ss when read
    } cases[] = {
        { "<p>The official eBay Time is now:</p><P><b>Monday, January 15, 2007 10:30:05 PST</b>", PageTime::Kind::Read,
            "2007-01-15 10:30:05" },
        { "<P>THE OFFICIAL EBAY TIME IS NOW: <B>Tuesday, March 6, 2007 23:59:59 PDT</B>", PageTime::Kind::Read,
            "2007-03-06 23:59:59" },
        { "<html>The official eBay Time is now: Monday, January 15, 2007 10:30:05 PST</html>", PageTime::Kind::NoMarker,
            "" },
        { "<html>Page not found</html>", PageTime::Kind::NoMarker, "" },
        { "The official eBay Time is now:<b>Monday, soon PST</b>", PageTime::Kind::Failed, "" },
        { "The official eBay Time is now:<b>PST</b>", PageTime::Kind::Failed, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const PageTime read = readTimePage(QString::fromLatin1(c.page));
        EXPECT_EQ(read.kind, c.kind);
        // When nothing is read, site is a null QDateTime, and its toString is the empty string
        // these cases expect.
        EXPECT_EQ(read.site.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString::fromLatin1(c.site));
    }
}

} // namespace
