/*
 * Turns a remaining time into the site's two-unit countdown text: shownStep cuts it down to the
 * finest unit the text will show, and text splits that step into days, hours, minutes and seconds.
 */
#include "watchlist/LiveTimeLeft.h"

namespace quillet::LiveTimeLeft {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

QString count(qint64 n, const char* one, const char* many)
{
    // Only exactly 1 takes the singular, so under a second still left reads as "0 secs".
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace

qint64 shownStep(qint64 remainingMs)
{
    if (remainingMs <= 0)
        return kEndingStep;
    // The site rounds down to the second, then shows two units.
    const qint64 seconds = remainingMs / 1000;
    // Example: 90,061 s is over a day, so the 61 s past the hour are cut to give 90,000, shown as
    // "1 day 1 hour".
    if (seconds >= kDay)
        return seconds - seconds % kHour;
    if (seconds >= kHour)
        return seconds - seconds % kMinute;
    return seconds;
}

QString text(qint64 step)
{
    if (step < 0)
        return QString::fromLatin1(kEnding);
    const qint64 days = step / kDay;
    const qint64 hours = step / kHour % 24;
    const qint64 minutes = step / kMinute % 60;
    const qint64 seconds = step % 60;
    if (days > 0)
        return count(days, "day", "days") + QLatin1Char(' ') + count(hours, "hour", "hours");
    if (hours > 0)
        return count(hours, "hour", "hours") + QLatin1Char(' ') + count(minutes, "min", "mins");
    if (minutes > 0)
        return count(minutes, "min", "mins") + QLatin1Char(' ') + count(seconds, "sec", "secs");
    return count(seconds, "sec", "secs");
}

} // namespace quillet::LiveTimeLeft
