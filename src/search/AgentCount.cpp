/*
 * Decides what the agent count box and its spin control show from the stored count text, and turns
 * the box text into the count the agent works with.
 */
#include "search/AgentCount.h"

#include "store/Preferences.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace quillet {

bool isCountNumber(const QString& text)
{
    // \A and \z tie the pattern to the whole text, so "5x" fails; d or D also marks an exponent.
    static const QRegularExpression number(
        QStringLiteral("\\A[ \\t]*[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?[ \\t]*\\z"));
    return number.match(text).hasMatch();
}

CountOnActivation countOnActivation(const QString& storedAge, int spinValue)
{
    CountOnActivation shown;
    shown.boxText = isCountNumber(storedAge) ? storedAge : QString::number(AgentCount::kFallback);
    const double rounded = std::nearbyint(numericValue(shown.boxText));
    const double limited
        = std::clamp(rounded, static_cast<double>(AgentCount::kMinimum), static_cast<double>(AgentCount::kMaximum));
    shown.spinValue = static_cast<int>(limited);
    // E.g. a stored "40" rounds to 40 and is limited to 30, so the spin control and the box both
    // show 30.
    if (shown.spinValue != spinValue || limited != rounded)
        shown.boxText = QString::number(shown.spinValue);
    return shown;
}

float agentItemCountFrom(const QString& countText)
{
    return static_cast<float>(numericValue(countText));
}

} // namespace quillet
