#include "upkeep/StayAwake.h"

namespace quillet {

StayAwake::StayAwake(SleepInhibitor& inhibitor)
    : m_inhibitor(inhibitor)
{
}

void StayAwake::update(int runsUnderWay, int snipesDue)
{
    const bool due = runsUnderWay > 0 || snipesDue > 0;
    if (due == m_holding)
        return;
    m_holding = due;
    if (due)
        m_inhibitor.hold(runsUnderWay > 0 ? QStringLiteral("A bid is under way") : QStringLiteral("A snipe is due"));
    else
        m_inhibitor.release();
}

} // namespace quillet
