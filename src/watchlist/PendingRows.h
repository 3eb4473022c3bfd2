#pragma once
// The rows the two-second tick reads: which one is next, and which ended rows
// still need their final page.
#include <QDateTime>
#include <QLocale>

namespace quillet {

class ReadTimes;
class RetrySchedule;
class WatchListModel;

// Read rows ("R") whose end has passed in site time with no read asked for
// since become pending, so their final page is read at once. Rows being read
// or already pending are left alone. Gives how many rows were marked.
int markFinalReadsPending(
    WatchListModel& model, const ReadTimes& reads, const QDateTime& siteNow, const QLocale& locale = QLocale());

// The last pending row whose retry pause has run out; 0 when there is none.
// A failing row waiting out its pause does not hold back the rows above it.
int nextDueRow(const WatchListModel& model, const RetrySchedule& retries);

} // namespace quillet
