#include "bidding/NextSnipeText.h"

namespace quillet {

namespace {

struct Unit {
    qint64 seconds;
    const char* one;
    const char* many;
};

constexpr Unit kUnits[] = {
    { 86400, "day", "days" },
    { 3600, "hour", "hours" },
    { 60, "min", "mins" },
    { 1, "sec", "secs" },
};

} // namespace

QString roughTimeLeft(qint64 remainingMs)
{
    const qint64 seconds = remainingMs > 0 ? remainingMs / 1000 : 0;
    for (const Unit& unit : kUnits) {
        const qint64 n = seconds / unit.seconds;
        if (n > 0 || unit.seconds == 1)
            return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? unit.one : unit.many);
    }
    return {};
}

QString trayTip(const std::optional<NextSnipe>& next)
{
    if (!next)
        return QString::fromLatin1(kPlainTrayTip);
    return QStringLiteral("Next snipe: %1 in %2").arg(next->item, roughTimeLeft(next->remainingMs));
}

} // namespace quillet
