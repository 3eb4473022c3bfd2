// The search agent's item count: what activation shows and what the agent takes.
#include "search/AgentCount.h"

#include <gtest/gtest.h>

using namespace quillet;

TEST(AgentCount, ActivationShowsANumberAndMovesTheSpinControl)
{
    struct Case {
        const char* stored;
        int spinBefore;
        const char* box;
        int spin;
    };
    const Case cases[] = {
        { "", 5, "5", 5 }, // nothing stored yet
        { "abc", 12, "5", 5 }, // not a number: "5", and the spin control follows
        { "12abc", 5, "5", 5 }, // a leading number is not enough
        { "1 2", 5, "5", 5 }, { "12", 5, "12", 12 },
        { " 12 ", 12, " 12 ", 12 }, // spin control unchanged: the box keeps the text
        { " 12 ", 5, "12", 12 }, // spin control moved: the box shows its number
        { "5.0", 5, "5.0", 5 }, { "2.5", 7, "2", 2 }, // halves go to the even neighbour
        { "3.5", 7, "4", 4 }, { "1e1", 5, "10", 10 }, { "0", 5, "0", 0 },
        { "-3", 5, "0", 0 }, // outside the spin control's range: limited to it
        { "-3", 0, "0", 0 }, { "45", 30, "30", 30 }, { "1e400", 5, "0", 0 }, // too large to read: no number
    };
    for (const Case& c : cases) {
        const CountOnActivation shown = countOnActivation(QString::fromLatin1(c.stored), c.spinBefore);
        EXPECT_EQ(shown.boxText, QString::fromLatin1(c.box)) << c.stored << " from " << c.spinBefore;
        EXPECT_EQ(shown.spinValue, c.spin) << c.stored << " from " << c.spinBefore;
    }
}

TEST(AgentCount, AgentTakesTheLeadingNumberOfTheBox)
{
    const std::pair<const char*, float> cases[] = {
        { "5", 5.0f },
        { "2.5", 2.5f },
        { " 12 ", 12.0f },
        { "7 items", 7.0f },
        { "", 0.0f },
        { "none", 0.0f },
        { "-1", -1.0f },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(agentItemCountFrom(QString::fromLatin1(text)), value) << text;
}
