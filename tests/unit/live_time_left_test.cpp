// The time left the list counts down between reads: written exactly as the
// site writes it on item pages, read back by the program's own reader, and
// "Ending..." once the end has passed.
#include "bidding/TimeLeftText.h"
#include "watchlist/LiveTimeLeft.h"

#include "SiteDates.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

QString liveText(qint64 remainingMs)
{
    return LiveTimeLeft::text(LiveTimeLeft::shownStep(remainingMs));
}

TEST(LiveTimeLeft, DurationsReadAsTheSiteWritesThem)
{
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {
        { 1, "0 secs" },
        { 999, "0 secs" },
        { 1000, "1 sec" },
        { 1999, "1 sec" },
        { 45'000, "45 secs" },
        { 59'999, "59 secs" },
        { 60'000, "1 min 0 secs" },
        { 61'000, "1 min 1 sec" },
        { 192'500, "3 mins 12 secs" },
        { 3'599'999, "59 mins 59 secs" },
        { 3'600'000, "1 hour 0 mins" },
        { 3'659'000, "1 hour 0 mins" },
        { 7'320'000, "2 hours 2 mins" },
        { 12'300'000, "3 hours 25 mins" },
        { 86'399'999, "23 hours 59 mins" },
        { 86'400'000, "1 day 0 hours" },
        { 94'500'000, "1 day 2 hours" },
        { 3 * 86'400'000LL + 3'600'000, "3 days 1 hour" },
        { 0, "Ending..." },
        { -1, "Ending..." },
        { -3'600'000, "Ending..." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(liveText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

// Over four days at uneven steps: the simulator's item pages and the list
// agree on every text, and the program's reader takes each one back to a
// range that holds the time.
TEST(LiveTimeLeft, AgreesWithTheSimulatorsPagesAndReadsBack)
{
    for (qint64 ms = 1; ms < 4 * 86'400'000LL; ms += 7'777 + ms / 50) {
        const QString text = liveText(ms);
        ASSERT_EQ(text, sitesim::timeLeftText(ms)) << ms;
        const std::optional<TimeLeftRange> range = readTimeLeft(text);
        ASSERT_TRUE(range) << text.toStdString();
        EXPECT_TRUE(range->contains(ms / 1000)) << text.toStdString() << " at " << ms;
    }
}

// A tick may skip a row whose step has not moved: equal steps have equal
// texts, and the text moves with every change of step.
TEST(LiveTimeLeft, EqualStepsHaveEqualTexts)
{
    qint64 previousStep = LiveTimeLeft::shownStep(1);
    QString previousText = LiveTimeLeft::text(previousStep);
    for (qint64 ms = 1; ms < 2 * 86'400'000LL; ms += 331) {
        const qint64 step = LiveTimeLeft::shownStep(ms);
        const QString text = LiveTimeLeft::text(step);
        ASSERT_EQ(step == previousStep, text == previousText) << ms;
        previousStep = step;
        previousText = text;
    }
}

} // namespace
