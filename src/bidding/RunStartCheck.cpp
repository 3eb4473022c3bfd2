/*
 * Gives a run's start a verdict by checking, in order, the page's "Ended" text, the end time (the
 * page's before the row's), whether the page's time left agrees with the site clock, whether the
 * end has passed, and, for snipes, whether the end is still too far off.
 */
#include "bidding/RunStartCheck.h"

#include "bidding/BidMoment.h"

namespace quillet {

RunStartVerdict RunStartCheck::check(const RunStartFacts& facts)
{
    using Kind = RunStartVerdict::Kind;
    RunStartVerdict verdict;
    if (facts.pageTimeLeft.trimmed() == QLatin1String("Ended")) {
        verdict.kind = Kind::Ended;
        return verdict;
    }
    const std::optional<TimeLeftRange> range = readTimeLeft(facts.pageTimeLeft);
    if (range)
        verdict.pageMsLeft = range->fromSeconds * 1000 + (range->toSeconds - range->fromSeconds) * 500;
    verdict.end = facts.pageEnd ? facts.pageEnd : facts.rowEnd;
    if (!verdict.end)
        return verdict;

    const qint64 msLeft = siteMsBetween(facts.siteNow, *verdict.end);
    // Whole seconds left, rounded down (negative once the end has passed).
    const qint64 secondsLeft = msLeft >= 0 ? msLeft / 1000 : -((-msLeft + 999) / 1000);
    // The clock check comes before the ended check, so a passed end that the page's range
    // contradicts is reported as a disagreement, not as an end.
    if (range && !range->contains(secondsLeft, kClockSlackSeconds)) {
        verdict.kind = Kind::ClockDisagrees;
        return verdict;
    }
    if (msLeft <= 0) {
        verdict.kind = Kind::Ended;
        return verdict;
    }
    if (facts.sniping && double(secondsLeft) > facts.thresholdSeconds + double(kRearmMarginSeconds)) {
        verdict.kind = Kind::NotYetDue;
        return verdict;
    }
    verdict.kind = Kind::Go;
    return verdict;
}

} // namespace quillet
