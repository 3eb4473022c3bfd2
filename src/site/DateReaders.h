#pragma once
// Reads the site's two date texts as date-times on the site's own clock.
#include <QDateTime>
#include <QString>
#include <optional>

namespace quillet {

// "Jan-15-07 18:30:00" (item page end date). nullopt when it cannot be read.
std::optional<QDateTime> readItemEndDate(const QString& text);
// "January 15 2007 10:30:05" (official time page, weekday and commas removed).
std::optional<QDateTime> readSiteDate(const QString& text);

} // namespace quillet
