#pragma once
// The site's own "time left" text ("3 mins 12 secs", "1 hour 0 mins",
// "2 days 4 hours") read back as a span of seconds: the text is only as
// precise as its smallest unit, so it names a range, not a point.
#include <QString>
#include <optional>

namespace quillet {

struct TimeLeftRange {
    qint64 fromSeconds = 0; // at least this much is left
    qint64 toSeconds = 0; // and less than this

    bool contains(qint64 seconds, qint64 slackSeconds = 0) const
    {
        return seconds >= fromSeconds - slackSeconds && seconds < toSeconds + slackSeconds;
    }
};

// None for "Ended", an empty text or anything that is not number-unit pairs.
std::optional<TimeLeftRange> readTimeLeft(const QString& text);

} // namespace quillet
