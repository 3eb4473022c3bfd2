/*
 * Reads a bid history page by plain text search: it finds the heading, then the first table row
 * after it whose header cells name a bidder and a date column, and reads each later row of that
 * table as one bid. Cell text goes through cellText, amounts through readSiteAmount and times
 * through the item page's date reader. Bids come back reversed from page order, then sorted by
 * time when every time was read.
 */
#include "site/BidHistoryPage.h"

#include "common/Blanks.h"
#include "site/DateReaders.h"
#include "site/ItemPage.h"

#include <algorithm>

namespace quillet {
namespace {

constexpr qint64 kMaxCents = 100'000'000'000; // a billion in cents

// The text of one cell: tags dropped, the few entities the site writes turned back,
// blanks (and any white space) folded.
QString cellText(QStringView html)
{
    QString text = stripTags(html.toString());
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // &amp; goes last so that "&amp;lt;" turns into the text "&lt;" and not into "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    for (QChar& ch : text) {
        if (ch.isSpace())
            ch = QLatin1Char(' ');
    }
    return collapseBlanks(text);
}

// Where the next cell tag (<td or <th, any case) starts at or after from; -1 when none.
qsizetype nextCellTag(QStringView row, qsizetype from)
{
    // at + 3 <= size keeps two characters after the '<' to compare; a closing tag such as "</td"
    // never matches because '/' follows the '<'.
    for (qsizetype at = row.indexOf(QLatin1Char('<'), from); at >= 0 && at + 3 <= row.size();
         at = row.indexOf(QLatin1Char('<'), at + 1)) {
        const QStringView tag = row.mid(at + 1, 2);
        if (tag.compare(QLatin1String("td"), Qt::CaseInsensitive) == 0
            || tag.compare(QLatin1String("th"), Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

// The cells of one table row (<td> or <th>), as raw HTML between the tags.
QList<QStringView> rowCells(QStringView row)
{
    QList<QStringView> cells;
    qsizetype open = nextCellTag(row, 0);
    while (open >= 0) {
        const qsizetype openEnd = row.indexOf(QLatin1Char('>'), open);
        if (openEnd < 0)
            break;
        // A cell runs to the next cell tag or the row's end, then is cut at its first "</t", which
        // stops at "</td", "</th" or "</tr".
        const qsizetype next = nextCellTag(row, openEnd);
        const qsizetype end = next < 0 ? row.size() : next;
        QStringView cell = row.mid(openEnd + 1, end - openEnd - 1);
        const qsizetype close = cell.indexOf(QLatin1String("</t"), 0, Qt::CaseInsensitive);
        if (close >= 0)
            cell = cell.left(close);
        cells.append(cell);
        open = next;
    }
    return cells;
}

struct Columns {
    int bidder = -1;
    int amount = -1;
    int date = -1;
};

Columns headerColumns(const QList<QStringView>& cells)
{
    Columns c;
    for (int i = 0; i < cells.size(); ++i) {
        const QString h = cellText(cells[i]).toLower();
        // The else-if chain gives a cell one role at most, and only the first cell matching a role
        // takes it; for example "Bid Amount" becomes the amount column and "Date of bid" the date
        // column.
        if (c.bidder < 0 && (h.contains(QLatin1String("user id")) || h.contains(QLatin1String("bidder"))))
            c.bidder = i;
        else if (c.amount < 0 && h.contains(QLatin1String("amount")))
            c.amount = i;
        else if (c.date < 0 && (h.contains(QLatin1String("date")) || h.contains(QLatin1String("time"))))
            c.date = i;
    }
    return c;
}

QDateTime bidTime(const QString& text)
{
    // "Jan-15-07 18:30:00 PST": the zone word is left off, as on the item page.
    QString date = text;
    const qsizetype blank = date.lastIndexOf(QLatin1Char(' '));
    if (blank > 0) {
        const QString last = date.mid(blank + 1);
        if (!last.isEmpty() && std::all_of(last.begin(), last.end(), [](QChar c) { return c.isLetter(); }))
            date.truncate(blank);
    }
    const std::optional<QDateTime> when = readItemEndDate(date);
    // An unreadable date gives an invalid QDateTime, which later keeps the list from being sorted
    // by time.
    return when ? *when : QDateTime();
}

bool says(const QString& text, const char* words)
{
    return text.contains(QLatin1String(words), Qt::CaseInsensitive);
}

} // namespace

std::optional<qint64> readSiteAmount(const QString& text)
{
    // The first run of digits with the separators inside it.
    qsizetype begin = 0;
    // Only ASCII digits count as digits of the number; QChar::isDigit below also accepts digits of
    // other scripts.
    auto isDigit = [&](qsizetype i) { return text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); };
    while (begin < text.size() && !isDigit(begin)) {
        if (text[begin].isDigit())
            return std::nullopt; // digits of another script: not a price the site prints
        ++begin;
    }
    if (begin == text.size())
        return std::nullopt;
    qsizetype end = begin;
    while (end < text.size() && (isDigit(end) || text[end] == QLatin1Char(',') || text[end] == QLatin1Char('.')))
        ++end;
    QString number = text.mid(begin, end - begin);
    // Separators trailing the digits are dropped, so "$39." reads as "39".
    while (!number.isEmpty() && (number.back() == QLatin1Char(',') || number.back() == QLatin1Char('.')))
        number.chop(1);
    if (number.size() > 24)
        return std::nullopt;

    // The decimal mark is the last separator when one or two digits follow it;
    // every other separator groups thousands.
    const qsizetype lastMark = std::max(number.lastIndexOf(QLatin1Char('.')), number.lastIndexOf(QLatin1Char(',')));
    QString whole = number;
    QString fraction;
    // Example: "1,234.56" has its last mark at index 5 with two digits after, so whole is "1234"
    // and fraction "56", giving 123456; "1,234" has three digits after, so all of it is whole,
    // giving 123400; "5,00" gives 5 and "00".
    if (lastMark >= 0 && number.size() - lastMark - 1 <= 2) {
        whole = number.left(lastMark);
        fraction = number.mid(lastMark + 1);
    }
    whole.remove(QLatin1Char(','));
    whole.remove(QLatin1Char('.'));
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Twelve digits at most keep the multiplication by 100 well inside qint64 before the billion
    // check.
    if (whole.size() > 12)
        return std::nullopt;
    while (fraction.size() < 2)
        fraction.append(QLatin1Char('0'));
    bool ok = false;
    const qint64 cents = whole.toLongLong(&ok) * 100 + fraction.toLongLong();
    if (!ok || cents > kMaxCents)
        return std::nullopt;
    return cents;
}

BidHistory readBidHistoryPage(const QString& html)
{
    BidHistory history;
    const qsizetype heading = html.indexOf(QLatin1String("Bid History"), 0, Qt::CaseInsensitive);
    if (heading < 0)
        return history;

    // The table whose header row names the bidder and the date columns.
    qsizetype from = heading;
    Columns columns;
    qsizetype tableEnd = -1;
    qsizetype rowsFrom = -1;
    qsizetype tableClose = -1; // the next "</table" at or after the row looked at (cached)
    // Walks row by row from the heading until a header row names both a bidder and a date column;
    // running out of rows returns an empty history with isBidHistoryPage false.
    while (rowsFrom < 0) {
        const qsizetype rowAt = html.indexOf(QLatin1String("<tr"), from, Qt::CaseInsensitive);
        if (rowAt < 0)
            return history;
        // The cached close is reused until the walk passes it, so "</table" is searched once per
        // table rather than once per row.
        if (tableClose >= 0 && tableClose < rowAt)
            tableClose = -1;
        if (tableClose < 0) {
            tableClose = html.indexOf(QLatin1String("</table"), rowAt, Qt::CaseInsensitive);
            if (tableClose < 0)
                tableClose = html.size();
        }
        // A row ends at the next "<tr" or at the table's close, whichever comes first, so a row
        // never spans two tables.
        qsizetype rowEnd = html.indexOf(QLatin1String("<tr"), rowAt + 3, Qt::CaseInsensitive);
        if (rowEnd < 0 || rowEnd > tableClose)
            rowEnd = tableClose;
        const QStringView row = QStringView(html).mid(rowAt, rowEnd - rowAt);
        if (row.contains(QLatin1String("<th"), Qt::CaseInsensitive)) {
            columns = headerColumns(rowCells(row));
            if (columns.bidder >= 0 && columns.date >= 0) {
                rowsFrom = rowEnd;
                tableEnd = tableClose;
            }
        }
        from = rowEnd;
    }
    history.isBidHistoryPage = true;
    // Only text between the heading and the end of the header row is searched for the ended
    // phrases.
    const QString before = cellText(QStringView(html).mid(heading, rowsFrom - heading));
    history.ended = says(before, "Listing has ended") || says(before, "Bidding has ended");

    QList<SiteBid> pageOrder;
    from = rowsFrom;
    while (pageOrder.size() < kMaxSiteBids) {
        const qsizetype rowAt = html.indexOf(QLatin1String("<tr"), from, Qt::CaseInsensitive);
        if (rowAt < 0 || rowAt >= tableEnd)
            break;
        qsizetype rowEnd = html.indexOf(QLatin1String("<tr"), rowAt + 3, Qt::CaseInsensitive);
        if (rowEnd < 0 || rowEnd > tableEnd)
            rowEnd = tableEnd;
        const QStringView row = QStringView(html).mid(rowAt, rowEnd - rowAt);
        from = rowEnd;
        const QList<QStringView> cells = rowCells(row);
        // Rows too short for the bidder and date cells, or with an empty bidder, are skipped and
        // do not count toward kMaxSiteBids.
        if (cells.size() <= std::max(columns.bidder, columns.date))
            continue;
        SiteBid bid;
        bid.bidder = cellText(cells[columns.bidder]);
        if (bid.bidder.isEmpty())
            continue;
        bid.time = bidTime(cellText(cells[columns.date]));
        if (columns.amount >= 0 && columns.amount < cells.size()) {
            const QString shown = cellText(cells[columns.amount]);
            bid.retracted = says(shown, "retracted");
            bid.amountText = shown;
            if (bid.retracted) {
                // "US $20.00 (retracted)": the amount without the word.
                const qsizetype word = shown.indexOf(QLatin1String("retracted"), 0, Qt::CaseInsensitive);
                // Worked: "US $20.00 (retracted)" cuts to "US $20.00 (", loses the '(' and has its
                // blanks folded.
                bid.amountText = collapseBlanks(shown.left(word).remove(QLatin1Char('(')));
            }
            bid.amountCents = readSiteAmount(bid.amountText);
            // An unreadable amount clears the text too, so amountText is empty whenever
            // amountCents is none.
            if (!bid.amountCents)
                bid.amountText.clear();
        }
        // The row's own opening tag, attributes included, can also mark the bid as retracted.
        const QString rowOpen = row.left(row.indexOf(QLatin1Char('>')) + 1).toString();
        if (says(rowOpen, "retracted"))
            bid.retracted = true;
        pageOrder.append(bid);
    }

    // The site lists the newest bid first.
    history.bids = QList<SiteBid>(pageOrder.rbegin(), pageOrder.rend());
    // A stable sort keeps the reversed page order for bids with equal times; one unreadable time
    // leaves the whole list in reversed page order.
    const bool allTimed
        = std::all_of(history.bids.begin(), history.bids.end(), [](const SiteBid& b) { return b.time.isValid(); });
    if (allTimed)
        std::stable_sort(history.bids.begin(), history.bids.end(),
            [](const SiteBid& a, const SiteBid& b) { return a.time < b.time; });
    return history;
}

} // namespace quillet
