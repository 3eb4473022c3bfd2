#pragma once
// What the item page, read at the start of a bid run, says about the run: the
// auction may have ended, its end may have moved, the site clock may disagree
// with the page's own time left, or the auction may be further away than a
// snipe's start threshold.
#include "bidding/TimeLeftText.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace quillet {

struct RunStartFacts {
    QString pageTimeLeft; // the time left as the page prints it ("Ended" once over)
    std::optional<QDateTime> pageEnd; // the page's end time, when it could be read
    std::optional<QDateTime> rowEnd; // the row's end time before the read
    QDateTime siteNow; // site time now, to the millisecond
    bool sniping = false;
    double thresholdSeconds = 0; // lead + preparation: a snipe further away goes back to armed
};

struct RunStartVerdict {
    enum class Kind {
        Go, // count to `end`
        Ended, // nothing is to be sent
        NotYetDue, // the snipe goes back to armed
        ClockDisagrees, // the page's time left and the site clock differ by more than the slack
        Unknown, // neither the page nor the row tell the end: go on as before
    };
    Kind kind = Kind::Unknown;
    std::optional<QDateTime> end; // the end to count to (Go, ClockDisagrees, NotYetDue)
    std::optional<qint64> pageMsLeft; // the page's own time left, middle of its range
};

class RunStartCheck final {
public:
    // How far the page's time left and the site clock may differ.
    static constexpr qint64 kClockSlackSeconds = 5;
    // A snipe this much beyond its threshold goes back to armed (a read takes
    // time; a second or two past the threshold is not worth another start).
    static constexpr qint64 kRearmMarginSeconds = 5;

    static RunStartVerdict check(const RunStartFacts& facts);
};

} // namespace quillet
