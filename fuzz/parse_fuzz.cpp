// Fuzzes everything that reads text from the site: bytes as a Windows-1252 page
// through the item page parser, the text helpers and the date readers. Each
// check states a property that holds for every input.
#include "common/Blanks.h"
#include "common/Windows1252.h"
#include "site/DateReaders.h"
#include "site/ItemPage.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

using namespace quillet;

const QString kInfoNotFound = QStringLiteral("(Info not found)");

bool isCleaned(const QString& text)
{
    return !text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' ')) && !text.contains(QLatin1String("  "))
        && !text.contains(QLatin1String("\r\n"));
}

QString asciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& ch : result) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 32);
    }
    return result;
}

// The clean-up done step by step, as written down: trim, CR LF pairs to blanks,
// blank pairs to one blank until none is left, trim again.
QString collapseBlanksByTheSteps(const QString& text)
{
    auto trim = [](QString s) {
        while (s.startsWith(QLatin1Char(' ')))
            s.remove(0, 1);
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    QString s = trim(text);
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    return trim(s);
}

void checkTextHelpers(const QString& text)
{
    const QString cleaned = collapseBlanks(text);
    if (text.size() <= 4096)
        FUZZ_CHECK(cleaned == collapseBlanksByTheSteps(text));
    FUZZ_CHECK(isCleaned(cleaned));
    FUZZ_CHECK(cleaned.size() <= text.size());
    FUZZ_CHECK(collapseBlanks(cleaned) == cleaned);

    const QString stripped = stripTags(text);
    FUZZ_CHECK(!stripped.contains(QLatin1Char('<')));
    FUZZ_CHECK(stripped.size() <= text.size());
    FUZZ_CHECK(stripTags(stripped) == stripped);
}

void checkDate(const std::optional<QDateTime>& when, const QString& text)
{
    if (text.size() < 9)
        FUZZ_CHECK(!when);
    if (!when)
        return;
    FUZZ_CHECK(when->isValid());
    FUZZ_CHECK(when->timeSpec() == Qt::LocalTime);
    FUZZ_CHECK(when->date().year() >= 100 && when->date().year() <= 9999);
}

void checkDateReaders(const QString& text)
{
    checkDate(readItemEndDate(text), text);
    checkDate(readSiteDate(text), text);
}

// Fields cut by the same decisions, one page in upper case: the same texts up to ASCII case.
bool sameUpToCase(const QString& original, const QString& upper)
{
    return upper == original || upper == asciiUpper(original);
}

void checkParser(const QString& page)
{
    const ItemPageFields fields = parseItemPage(page);
    const QString all[]
        = { fields.title, fields.bids, fields.price, fields.timeLeft, fields.endDate, fields.highBidder };
    for (const QString& field : all)
        FUZZ_CHECK(!field.contains(QChar(0x00C2)));

    for (const QString& field : { fields.title, fields.bids, fields.price, fields.highBidder })
        FUZZ_CHECK(isCleaned(field));
    FUZZ_CHECK(fields.endDate == kInfoNotFound || isCleaned(fields.endDate));
    // The seller layout strips tags after cleaning and does not clean again: a tag at either end
    // leaves a blank there, and one between CR and LF joins them. Such a text holds no tag.
    FUZZ_CHECK(isCleaned(fields.timeLeft) || stripTags(fields.timeLeft) == fields.timeLeft);

    // Pure, and blind to every "Â".
    FUZZ_CHECK(parseItemPage(page) == fields);
    QString withoutA = page;
    withoutA.remove(QChar(0x00C2));
    FUZZ_CHECK(parseItemPage(withoutA) == fields);

    // Markers ignore case and positions survive lower-casing. "Ended" in other case would flip the
    // ended decision, so such pages are left out.
    if (fields.timeLeft.compare(QLatin1String("ended"), Qt::CaseInsensitive) != 0) {
        const ItemPageFields upper = parseItemPage(asciiUpper(page));
        FUZZ_CHECK(sameUpToCase(fields.title, upper.title));
        FUZZ_CHECK(sameUpToCase(fields.bids, upper.bids));
        FUZZ_CHECK(sameUpToCase(fields.price, upper.price));
        FUZZ_CHECK(sameUpToCase(fields.timeLeft, upper.timeLeft));
        FUZZ_CHECK(sameUpToCase(fields.endDate, upper.endDate));
        FUZZ_CHECK(sameUpToCase(fields.highBidder, upper.highBidder));
    }

    checkDate(readItemEndDate(fields.endDate), fields.endDate);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text
        = decodeWindows1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    checkTextHelpers(text);
    checkDateReaders(text);
    checkParser(text);
    return 0;
}
