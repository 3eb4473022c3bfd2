#include "common/Blanks.h"
#include "common/LowerCase.h"
#include "common/Windows1252.h"
#include "site/ItemPage.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

ItemPageFields fieldsOf(const char* title, const char* bids, const char* price, const char* timeLeft,
    const char* endDate, const char* highBidder)
{
    return { QString::fromUtf8(title), QString::fromUtf8(bids), QString::fromUtf8(price), QString::fromUtf8(timeLeft),
        QString::fromUtf8(endDate), QString::fromUtf8(highBidder) };
}

std::string show(const ItemPageFields& f)
{
    return QStringLiteral("[%1|%2|%3|%4|%5|%6]")
        .arg(f.title, f.bids, f.price, f.timeLeft, f.endDate, f.highBidder)
        .toStdString();
}

} // namespace

TEST(ItemPageParser, FixturePagesOfEachLayout)
{
    const struct {
        const char* file;
        ItemPageFields expected;
    } cases[] = {
        // Not signed in as a bidder: <b> ... </b> everywhere, end date straight after its label.
        { "plain.html",
            fieldsOf("Blue-Glass-Vase", "7", "US $12.50", "1 day 2 hours", "Jan-15-07 18:30:00", "anna77") },
        // High bidder: price up to the currency note, time left in its cell; "Â£" keeps only the pound
        // sign; CR LF line ends; end date trimmed of the cell tags in front of it.
        { "highbidder.html",
            fieldsOf("Old-Brass-Key", "3", "GBP £8.00", "3 hours 12 mins", "Mar-02-07 09:15:00", "me_buyer") },
        { "outbid.html",
            fieldsOf("Tin-Robot-1950s", "12", "US $20.00", "5 days 4 hours", "Apr-10-07 20:00:00", "rival_1") },
        // Seller box: time left comes after "End time:" with its tags stripped; the end date is the
        // date inside it.
        { "sellerbox.html",
            fieldsOf("ART-DECO-Lamp", "4", "US $31.00", "2 days 5 hours (Feb-20-07 21:05:47 PST)", "Feb-20-07 21:05:47",
                "kestrel_9") },
        // Ended: winner and "Ended:" date.
        { "ended.html", fieldsOf("Silver-Pocket-Watch", "9", "US $45.00", "Ended", "Jan-02-07 20:00:00", "lucky_one") },
        { "error.html", fieldsOf("(Info not found)", "", "Sold", "Ended", "(Info not found)", "?") },
    };
    for (const auto& c : cases) {
        QFile file(QStringLiteral(QUILLET_SOURCE_DIR "/tests/fixtures/pages/") + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const ItemPageFields got = parseItemPage(decodeWindows1252(file.readAll()));
        EXPECT_EQ(got, c.expected) << c.file << " got " << show(got) << " want " << show(c.expected);
    }
}

TEST(ItemPageParser, MarkersFlagsAndFallbacks)
{
    const struct {
        const char* name;
        const char* page;
        ItemPageFields expected;
    } cases[] = {
        { "empty page", "", fieldsOf("(Info not found)", "", "Sold", "Ended", "(Info not found)", "?") },
        // "time left:" without a <b> after it counts as ended: winner and "ended:" are used instead.
        { "time left without start marker",
            "Time left: soon High bidder: userid=hb& Winning bidder userid=wb& End time: Jan-01-07 10:00:00 PST "
            "Ended: Feb-02-07 11:00:00 PST",
            fieldsOf("(Info not found)", "", "Sold", "Ended", "Feb-02-07 11:00:00", "wb") },
        // "bid:" present but nothing after it: "Sold", even though "price:" would give a value.
        { "bid without start marker", "Price: <b>US $9</b> Current bid: US $10",
            fieldsOf("(Info not found)", "", "Sold", "Ended", "(Info not found)", "?") },
        { "price when no bid label", "Price: <b>US $9.99</b>",
            fieldsOf("(Info not found)", "", "US $9.99", "Ended", "(Info not found)", "?") },
        { "both bidder messages",
            "You are the current high bidder. You have been outbid. "
            "bid: <b>x</b><td> US $5 <span class=a></td> Time left: <b>y</b><td>2 hours</td>",
            fieldsOf("(Info not found)", "", "US $5", "2 hours", "(Info not found)", "?") },
        { "outbid alone", "You have been outbid. bid: <b>x</b><td> US $6 <span class=a></td>",
            fieldsOf("(Info not found)", "", "US $6 <span class=a>", "Ended", "(Info not found)", "?") },
        // Title: no "com/" after cfg.surl is a missing marker, no "_w0qq" a missing end marker.
        { "title without com/", "cfg.surl='http://host/Thing_W0QQ'",
            fieldsOf("(Info not found)", "", "Sold", "Ended", "(Info not found)", "?") },
        { "com/ only before cfg.surl", "http://a.com/ cfg.surl='x'_W0QQ",
            fieldsOf("(Info not found)", "", "Sold", "Ended", "(Info not found)", "?") },
        { "title without end marker", "cfg.surl='http://cgi.ebay.com/Thing'",
            fieldsOf("", "", "Sold", "Ended", "(Info not found)", "?") },
        // Missing end markers give empty fields; an empty time left is not "Ended".
        { "end markers missing",
            "Current bid: <b>US $1 Time left: <b>2 days High bidder: userid=x End time: Jan-15-07 18:30:00",
            fieldsOf("(Info not found)", "", "", "", "", "") },
        // Each marker is searched only after the one before it.
        { "bids chain out of order", "viewbids&amp;item=3>5 bids History: none",
            fieldsOf("(Info not found)", "", "Sold", "Ended", "(Info not found)", "?") },
        // Seller box without a <b> after "end time:" is ended too; an unclosed tag empties the rest.
        { "seller box without start marker", "Meet the Seller End time: soon Ended: Mar-03-07 09:00:00 PST",
            fieldsOf("(Info not found)", "", "Sold", "Ended", "Mar-03-07 09:00:00", "?") },
        { "seller box strips tags after cleaning", "meet the seller End time: <b> 1 day  <i>(x)</i> <span </b> PST",
            fieldsOf("(Info not found)", "", "Sold", "1 day (x) ", "<b> 1 day <i>(x)</i> <span </b>", "?") },
        // Marker words in any case; the cut texts keep the page's case.
        { "case",
            "CFG.SURL='HTTP://CGI.EBAY.COM/Big-RED-Box_W0QQ' TIME LEFT: <B>3 Days</B> END TIME: "
            "JAN-15-07 18:30:00 PDT HIGH BIDDER: USERID=Bob&",
            fieldsOf("Big-RED-Box", "", "Sold", "3 Days", "JAN-15-07 18:30:00", "Bob") },
        // Every "Â" goes first: inside markers, inside cut texts; "â" stays.
        { "circumflex A", "TimeÂ lÂeft: <Âb>Â 2 dâys Â</b> cfg.surl com/ÂÂRÂose_w0qq",
            fieldsOf("Rose", "", "Sold", "2 dâys", "(Info not found)", "?") },
        // Month trim: markup before the month goes; a text that starts with one stays; the last three
        // characters are never a window of their own; a short field is kept.
        { "month trim of markup", "Time left: <b>1 hour</b> End time:</td><td>--Jan-15-07 18:30:00 PST",
            fieldsOf("(Info not found)", "", "Sold", "1 hour", "Jan-15-07 18:30:00", "?") },
        { "month trim", "Time left: <b>1 hour</b> End time:</td><td><b>Dec-01-07 08:00:00 PST",
            fieldsOf("(Info not found)", "", "Sold", "1 hour", "Dec-01-07 08:00:00", "?") },
        { "month trim across two abbreviations", "Time left: <b>1 hour</b> End time: xx nfeb-1 PST",
            fieldsOf("(Info not found)", "", "Sold", "1 hour", "nfeb-1", "?") },
        { "month trim skips the last window", "Time left: <b>1 hour</b> End time: xJan PST",
            fieldsOf("(Info not found)", "", "Sold", "1 hour", "xJan", "?") },
        // The first marker wins.
        { "first marker wins", "Time left: <b>a\x01</b> Time left: <b>b</b> End time: Jan-1 \x7f PST",
            fieldsOf("(Info not found)", "", "Sold", "a\x01", "Jan-1 \x7f", "?") },
    };
    for (const auto& c : cases) {
        const ItemPageFields got = parseItemPage(QString::fromUtf8(c.page));
        EXPECT_EQ(got, c.expected) << c.name << ": got " << show(got) << " want " << show(c.expected);
    }
}

TEST(ItemPageParser, NulCharactersDoNotEndTheText)
{
    QString text = QStringLiteral("Time left: <b>1");
    text += QChar(0);
    text += QStringLiteral("2</b>");
    QString expected = QStringLiteral("1");
    expected += QChar(0);
    expected += QLatin1Char('2');
    EXPECT_EQ(parseItemPage(text).timeLeft, expected);
}

// Lower-casing must keep every character where it was, for every Windows-1252 byte, or the cut
// texts would be shifted against the markers found in the copy.
TEST(ItemPageParser, EveryWindows1252CharacterKeepsItsPosition)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString allText = decodeWindows1252(all);

    const QString lower = lowerKeepingPositions(allText);
    ASSERT_EQ(lower.size(), allText.size());
    for (qsizetype i = 0; i < allText.size(); ++i) {
        const QChar c = allText.at(i);
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            EXPECT_EQ(lower.at(i), QChar(c.unicode() + 32));
        else if (c.unicode() >= 0x80)
            EXPECT_GE(lower.at(i).unicode(), 0x80) << "byte " << i << " became ASCII";
        else
            EXPECT_EQ(lower.at(i), c);
    }

    // Every character of the page, upper-case ones included, in front of and inside a field.
    QByteArray withoutMarkers = all;
    withoutMarkers.replace('<', '(');
    withoutMarkers.replace('>', ')');
    const QString filler = decodeWindows1252(withoutMarkers);
    const QString text = filler + QStringLiteral("Time left: <b>") + filler + QStringLiteral("</b>");
    QByteArray expectedBytes = withoutMarkers;
    expectedBytes.replace("\xc2", "");
    EXPECT_EQ(parseItemPage(text).timeLeft, collapseBlanks(decodeWindows1252(expectedBytes)));
}

TEST(ItemPageParser, ForeignLettersNeverMatchAsciiMarkers)
{
    // U+212A KELVIN SIGN lower-cases to an ASCII k elsewhere; here it must not make "kelvin" match.
    QString text = QStringLiteral("Time left: <b>x</b> Meet the seller");
    EXPECT_NE(parseItemPage(text).timeLeft, QStringLiteral("x")); // seller layout: no "end time:" -> ended
    text.replace(QStringLiteral("Meet"), QStringLiteral("Mee") + QChar(0x212A));
    EXPECT_EQ(parseItemPage(text).timeLeft, QStringLiteral("x"));
    // A dotted capital I would grow into two characters with full case mapping.
    text = QChar(0x0130) + QStringLiteral("Time left: <b>y</b>");
    EXPECT_EQ(parseItemPage(text).timeLeft, QStringLiteral("y"));
}

TEST(ItemPageParser, MarkersAfterLongRunsOfNearMisses)
{
    // Markers at the very end of a long run of unclosed tags and repeated near-markers.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("<time left <b bid :<td history viewbids&amp;item");
    text += QStringLiteral("Time left: <b>end</b>");
    const ItemPageFields fields = parseItemPage(text);
    EXPECT_EQ(fields.timeLeft, QStringLiteral("end"));
    EXPECT_EQ(fields.price, QStringLiteral("Sold"));
}
