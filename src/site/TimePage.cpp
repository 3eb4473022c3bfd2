#include "site/TimePage.h"

#include "common/Blanks.h"
#include "common/LowerCase.h"
#include "site/DateReaders.h"

#include <optional>

namespace quillet {

PageTime readTimePage(const QString& page)
{
    const QString lower = lowerKeepingPositions(page);
    static const QString marker = lowerKeepingPositions(QStringLiteral("The official eBay Time is now:"));
    const qsizetype at = lower.indexOf(marker);
    if (at < 0)
        return { PageTime::Kind::NoMarker, {} };
    const qsizetype bold = lower.indexOf(QLatin1String("<b>"), at + marker.size());
    if (bold < 0)
        return { PageTime::Kind::NoMarker, {} };

    // The time runs from after "<b>" to the blank before the zone word, whose
    // last letter is the "t" of "t</b>" (PST, PDT).
    const qsizetype start = bold + 3;
    const qsizetype zoneEnd = lower.indexOf(QLatin1String("t</b>"), start);
    const qsizetype length = zoneEnd - start - 3;
    if (zoneEnd < 0 || length < 0)
        return {};

    QString text = collapseBlanks(page.mid(start, length));
    text.remove(QLatin1Char(','));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text = text.mid(blank + 1); // the weekday word
    const std::optional<QDateTime> site = readSiteDate(text);
    if (!site)
        return {};
    return { PageTime::Kind::Read, *site };
}

} // namespace quillet
