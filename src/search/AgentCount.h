#pragma once
// The number of items the search agent may load: the count box of the search
// window, its spin control, and the two values kept in the store for it.
#include <QString>

namespace quillet {

class SettingsStore;

namespace AgentCount {
inline constexpr int kMinimum = 0;
inline constexpr int kMaximum = 30;
inline constexpr int kFallback = 5; // shown when the stored count is not a number
} // namespace AgentCount

// Pref values written at every search and read at every activation.
namespace SearchPrefNames {
inline const QString kAge = QStringLiteral("age"); // the count box text
inline const QString kLas = QStringLiteral("las"); // the last search title
} // namespace SearchPrefNames

// A whole text that reads as one number: blanks or tabs around an optionally
// signed decimal number with an optional exponent ("12", " 7.5 ", "1e1").
bool isCountNumber(const QString& text);

// What the count box and its spin control show after the window is activated.
struct CountOnActivation {
    QString boxText;
    int spinValue = 0;
};

// storedAge: the stored "age" text; spinValue: what the spin control shows now.
// A text that is not a number shows as "5". The spin control takes the number
// rounded (halves to even) and limited to its range; when that moves the spin
// control, or the number lay outside its range, the box shows the whole number.
CountOnActivation countOnActivation(const QString& storedAge, int spinValue);

// The value the agent works with: the leading number of the count box text, 0 without one.
float agentItemCountFrom(const QString& countText);

} // namespace quillet
