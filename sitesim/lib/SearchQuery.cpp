/*
 * Reads search keys into a SearchQuery and uses it to pick auctions. fromParams reads each key
 * once and falls back to an "any" value when a key is absent or not a number. matches tests one
 * auction against every filter in turn, and select keeps running auctions that pass, then
 * stable-sorts them. Every word comparison is done in lower case.
 */
#include "SearchQuery.h"

#include "Money.h"

#include <QRegularExpression>

#include <algorithm>

namespace quillet::sitesim {

namespace {

QStringList wordsOf(const QString& text)
{
    // Lowercases, then splits on runs of spaces and commas and drops empty pieces: "Red, Lamp "
    // gives "red" and "lamp".
    return text.toLower().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}

std::optional<int> wholeNumber(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Trimmed first so " 3 " still parses; text that is not a whole number gives nothing, and the
    // caller's default applies.
    const int n = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

SearchQuery SearchQuery::fromParams(const std::function<std::optional<QString>(const char*)>& value)
{
    SearchQuery q;
    QString query = value("query").value_or(QString());
    // "words -(excluded words)": the bracket may stay open when the address was cut short.
    static const QRegularExpression exclusion(QStringLiteral("-\\(([^)]*)\\)?"));
    for (auto it = exclusion.globalMatch(query); it.hasNext();)
        q.excluded += wordsOf(it.next().captured(1));
    // Removing the exclusions before taking the words keeps excluded words out of both words and
    // phrase.
    query.remove(exclusion);
    q.words = wordsOf(query);
    q.phrase = q.words.join(QLatin1Char(' '));
    q.excluded += wordsOf(value("exclude").value_or(QString()));
    q.option = wholeNumber(value("search_option")).value_or(1);
    q.category = wholeNumber(value("category0"));
    q.country = wholeNumber(value("ebaytag1code")).value_or(0);
    q.currency = wholeNumber(value("sacur")).value_or(999);
    if (const auto min = value("minPrice"))
        q.minPrice = parseAmount(*min);
    if (const auto max = value("maxPrice"))
        q.maxPrice = parseAmount(*max);
    q.sort = value("SortProperty").value_or(QString());
    q.view = wholeNumber(value("st")).value_or(0);
    return q;
}

bool SearchQuery::matches(const Auction& a) const
{
    const QString title = a.title.toLower();
    // The phrase is matched against the title's own normalised words, so a title "Red,  Lamp"
    // reads as "red lamp".
    const QString titleWords = wordsOf(a.title).join(QLatin1Char(' '));
    if (!words.isEmpty()) {
        bool ok = false;
        // Any option other than 2 or 3 means all words. The word tests are substring tests, so
        // "amp" matches "lamp".
        if (option == 3) {
            ok = titleWords.contains(phrase);
        } else if (option == 2) {
            ok = std::any_of(words.begin(), words.end(), [&](const QString& w) { return title.contains(w); });
        } else {
            ok = std::all_of(words.begin(), words.end(), [&](const QString& w) { return title.contains(w); });
        }
        if (!ok)
            return false;
    }
    // Exclusions are substring tests as well, and they apply even when no search words were given.
    for (const QString& w : excluded)
        if (title.contains(w))
            return false;
    if (category && *category != a.category)
        return false;
    if (country != 0 && country != a.country)
        return false;
    if (currency != 999 && currency != a.currency)
        return false;
    if (minPrice && a.price < *minPrice)
        return false;
    if (maxPrice && a.price > *maxPrice)
        return false;
    // Views 1 and 2 both require a picture.
    if ((view == 1 || view == 2) && !a.picture)
        return false;
    return true;
}

std::vector<const Auction*> SearchQuery::select(const std::vector<const Auction*>& auctions, qint64 nowMs) const
{
    std::vector<const Auction*> out;
    for (const Auction* a : auctions)
        if (!a->endedAt(nowMs) && matches(*a))
            out.push_back(a);
    auto by = [&](auto key) {
        // A stable sort keeps the input order among ties, such as equal prices.
        std::stable_sort(out.begin(), out.end(), [&](const Auction* x, const Auction* y) { return key(x, y); });
    };
    // Any other sort text, including an empty one, orders by soonest end.
    if (sort == QLatin1String("MetaNewSort"))
        by([](const Auction* x, const Auction* y) { return x->startMs > y->startMs; });
    else if (sort == QLatin1String("MetaLowestPriceSort"))
        by([](const Auction* x, const Auction* y) { return x->price < y->price; });
    else if (sort == QLatin1String("MetaHighestPriceSort"))
        by([](const Auction* x, const Auction* y) { return x->price > y->price; });
    else
        by([](const Auction* x, const Auction* y) { return x->endMs < y->endMs; });
    return out;
}

} // namespace quillet::sitesim
