// Outcomes told by the tray's one message at a time: those that arrive while
// a message is in view are listed together, so none is replaced unseen.
#include "bidding/ToldOutcomes.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

TEST(ToldOutcomes, OutcomesArrivingWhileAMessageIsInViewAreListedTogether)
{
    const struct {
        qint64 atMs;
        const char* text;
        bool warning;
        const char* shown;
        bool shownAsWarning;
    } steps[] = {
        { 1'000, "A won", false, "A won", false },
        { 1'400, "B outbid", true, "A won\nB outbid", true },
        { 9'000, "C won", false, "A won\nB outbid\nC won", true },
        // 10 s after the last message nothing of it is in view any more.
        { 19'000, "D won", false, "D won", false },
        { 28'999, "E too low", true, "D won\nE too low", true },
        { 38'999, "F won", false, "F won", false },
    };
    ToldOutcomes told;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        const ToldOutcomes::Message message = told.add(QString::fromUtf8(s.text), s.warning, s.atMs);
        EXPECT_EQ(message.text, QString::fromUtf8(s.shown));
        EXPECT_EQ(message.warning, s.shownAsWarning);
    }
}

} // namespace
