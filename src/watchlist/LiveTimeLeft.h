#pragma once
// The time left of a row between two reads of its page: counted down from the
// row's end on the site's clock and written as the site writes it on item
// pages ("1 day 2 hours", "3 hours 25 mins", "12 mins 30 secs", "45 secs").
#include <QString>

namespace quillet::LiveTimeLeft {

// Shown once the end has passed on the site's clock, until a read says "Ended".
inline constexpr auto kEnding = "Ending...";
// The step of a row whose end has passed.
inline constexpr qint64 kEndingStep = -1;

// The remaining time cut down to what its text shows: whole seconds under an
// hour, whole minutes under a day, whole hours beyond; kEndingStep once none
// is left. Two times with the same step have the same text, so a tick can
// skip the rows whose step did not move.
qint64 shownStep(qint64 remainingMs);

// The text of a step: the site's form, or kEnding for kEndingStep.
QString text(qint64 step);

} // namespace quillet::LiveTimeLeft
