// Outcomes told by the tray's one message at a time: those that arrive while
// a message is in view are listed together, so none is replaced unseen, and
// each stays listed until it has been in view for 10 s.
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
        // A has been in view for 10 s now: it leaves the list, B not yet.
        { 11'000, "D won", false, "B outbid\nC won\nD won", true },
        { 11'399, "E won", false, "B outbid\nC won\nD won\nE won", true },
        { 19'000, "F won", false, "D won\nE won\nF won", false },
        // Nothing told for 10 s: the next one is alone.
        { 29'000, "G too low", true, "G too low", true },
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
