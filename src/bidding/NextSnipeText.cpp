#include "bidding/NextSnipeText.h"

#include "watchlist/LiveTimeLeft.h"

namespace quillet {

QString roughTimeLeft(qint64 remainingMs)
{
    // The first unit of the site's form: "4 mins 12 secs" is "4 mins".
    const QString full = LiveTimeLeft::text(remainingMs > 0 ? LiveTimeLeft::shownStep(remainingMs) : 0);
    return full.section(QLatin1Char(' '), 0, 1);
}

QString trayTip(const std::optional<NextSnipe>& next)
{
    if (!next)
        return QString::fromLatin1(kPlainTrayTip);
    return QStringLiteral("Next snipe: %1 in %2").arg(next->item, roughTimeLeft(next->remainingMs));
}

} // namespace quillet
