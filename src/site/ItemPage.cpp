#include "site/ItemPage.h"

#include "common/Blanks.h"
#include "common/LowerCase.h"
#include "common/Windows1252.h"
#include "site/DateReaders.h"
#include "site/MonthTable.h"
#include "site/PageMarkers.h"

#include <bitset>

namespace quillet {
namespace {

const QString kInfoNotFound = QStringLiteral("(Info not found)");
const QString kSold = QStringLiteral("Sold");
const QString kEnded = QStringLiteral("Ended");
const QString kUnknownBidder = QStringLiteral("?");

// Marker searches run in the lower-case copy; texts are cut from the page itself.
// Indices are 0-based; "not found" is -1. Every search only moves forward, so a
// call stays linear in the page size.
class PageText final {
public:
    explicit PageText(const QString& page)
        : text_(withoutCircumflexA(page))
        , lower_(lowerKeepingPositions(text_))
    {
    }

    bool contains(QLatin1StringView marker) const { return lower_.contains(marker); }

    // First index at or after `from` where the marker starts, or -1.
    qsizetype find(QLatin1StringView marker, qsizetype from) const
    {
        if (from < 0 || from > lower_.size())
            return -1;
        return lower_.indexOf(marker, from);
    }

    // Index just after the marker, searched from `from`; -1 when missing.
    qsizetype after(QLatin1StringView marker, qsizetype from) const
    {
        const qsizetype at = find(marker, from);
        return at < 0 ? -1 : at + marker.size();
    }

    // The field that starts at `start` and runs to the end marker; empty without one.
    QString cut(qsizetype start, QLatin1StringView endMarker) const
    {
        const qsizetype end = find(endMarker, start);
        if (end < 0)
            return QString();
        return collapseBlanks(text_.mid(start, end - start));
    }

private:
    static QString withoutCircumflexA(const QString& page)
    {
        QString result = page;
        result.remove(QChar(0x00C2));
        return result;
    }

    QString text_;
    QString lower_;
};

// Every run of three letters found anywhere in the month table, as a set of
// three-letter codes, so each window of a field is checked in constant time.
class MonthWindows final {
public:
    MonthWindows()
    {
        for (std::size_t i = 0; i + 3 < sizeof kMonthTable; ++i)
            known_.set(code(kMonthTable[i], kMonthTable[i + 1], kMonthTable[i + 2]));
    }

    // a, b, c already lower-cased.
    bool contains(char16_t a, char16_t b, char16_t c) const
    {
        return isLetter(a) && isLetter(b) && isLetter(c) && known_.test(code(a, b, c));
    }

private:
    static bool isLetter(char16_t ch) { return ch >= u'a' && ch <= u'z'; }
    static std::size_t code(char16_t a, char16_t b, char16_t c)
    {
        return (std::size_t(a - u'a') * 26 + std::size_t(b - u'a')) * 26 + std::size_t(c - u'a');
    }

    std::bitset<26 * 26 * 26> known_;
};

// Drops whatever stands before the first three-letter month abbreviation. The
// last three characters are never looked at on their own, as the scan has
// always done.
QString monthTrim(const QString& field)
{
    static const MonthWindows months;
    const QString lower = lowerKeepingPositions(field);
    const QChar* chars = lower.constData();
    const qsizetype n = field.size() - 3;
    for (qsizetype i = 0; i < n; ++i) {
        if (months.contains(chars[i].unicode(), chars[i + 1].unicode(), chars[i + 2].unicode()))
            return field.mid(i);
    }
    return field;
}

} // namespace

ItemPageFields parseItemPage(const QString& page)
{
    const PageText p(page);
    ItemPageFields fields;

    const bool sellerBoxLayout = p.contains(QLatin1StringView("meet the seller"));
    const bool userIsHighBidder = p.contains(QLatin1StringView("you are the current high bidder"));

    // 1: title, from the item address after the site's "com/".
    {
        const qsizetype surl = p.after(QLatin1StringView("cfg.surl"), 0);
        const qsizetype start = surl < 0 ? -1 : p.after(QLatin1StringView("com/"), surl);
        fields.title = start < 0 ? kInfoNotFound : p.cut(start, QLatin1StringView("_w0qq"));
    }

    // 2: number of bids, the link text of the bid history.
    {
        const qsizetype history = p.after(QLatin1StringView("history:"), 0);
        const qsizetype link = history < 0 ? -1 : p.after(QLatin1StringView("viewbids&amp;item="), history);
        const qsizetype start = link < 0 ? -1 : p.after(QLatin1StringView(">"), link);
        fields.bids = start < 0 ? QString() : p.cut(start, QLatin1StringView("bid"));
    }

    const bool userOutbid = p.contains(QLatin1StringView("you have been outbid"));
    const bool bidderLayout = userOutbid || userIsHighBidder;

    // 3: current price.
    {
        const qsizetype bid = p.after(QLatin1StringView("bid:"), 0);
        if (bid >= 0) {
            const qsizetype start = p.after(bidderLayout ? QLatin1StringView("<td>") : QLatin1StringView("<b>"), bid);
            const QLatin1StringView end = userIsHighBidder ? QLatin1StringView("<span class")
                : userOutbid                               ? QLatin1StringView("</td>")
                                                           : QLatin1StringView("</b>");
            fields.price = start < 0 ? kSold : p.cut(start, end);
        } else {
            const qsizetype price = p.after(QLatin1StringView("price:"), 0);
            const qsizetype start = price < 0 ? -1 : p.after(QLatin1StringView("<b>"), price);
            fields.price = start < 0 ? kSold : p.cut(start, QLatin1StringView("</b>"));
        }
    }

    // 4: time left.
    if (sellerBoxLayout) {
        const qsizetype label = p.after(QLatin1StringView("end time:"), 0);
        const qsizetype start = label < 0 ? -1 : p.after(QLatin1StringView("<b>"), label);
        fields.timeLeft = start < 0 ? kEnded : stripTags(p.cut(start, QLatin1StringView("</b>")));
    } else {
        const qsizetype label = p.after(QLatin1StringView("time left:"), 0);
        const qsizetype start
            = label < 0 ? -1 : p.after(bidderLayout ? QLatin1StringView("<td>") : QLatin1StringView("<b>"), label);
        fields.timeLeft
            = start < 0 ? kEnded : p.cut(start, bidderLayout ? QLatin1StringView("</td>") : QLatin1StringView("</b>"));
    }

    const bool ended = fields.timeLeft == kEnded;

    // 6: high bidder, or the winner once the auction has ended.
    {
        const qsizetype label
            = p.after(ended ? QLatin1StringView("winning bidder") : QLatin1StringView("high bidder:"), 0);
        const qsizetype start = label < 0 ? -1 : p.after(QLatin1StringView("userid="), label);
        fields.highBidder = start < 0 ? kUnknownBidder : p.cut(start, QLatin1StringView("&"));
    }

    // 5: end date, up to the blank before the zone word.
    {
        const qsizetype start = p.after(ended ? QLatin1StringView("ended:") : QLatin1StringView("end time:"), 0);
        fields.endDate = start < 0 ? kInfoNotFound : monthTrim(p.cut(start, QLatin1StringView(" p")));
    }

    return fields;
}

ParsedItemPage parseItemPageBody(const QByteArray& body)
{
    const QString text = decodeWindows1252(body);
    ParsedItemPage page;
    page.fields = parseItemPage(text);
    page.end = readItemEndDate(page.fields.endDate);
    page.asksForSignIn = text.contains(itemPageSignInMarker());
    return page;
}

QString stripTags(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inside = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('<'))
            inside = true;
        if (!inside)
            result.append(ch);
        if (ch == QLatin1Char('>'))
            inside = false;
    }
    return result;
}

} // namespace quillet
