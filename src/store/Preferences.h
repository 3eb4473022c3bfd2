#pragma once
// The preferences and sign-in data under the Pref key: reading them at start,
// writing each one at the moment it changes, and the numeric rules around them.
#include <QString>

namespace quillet {

class SecretProtector;
class SettingsStore;

namespace PrefNames {
inline const QString kLog = QStringLiteral("Log");
inline const QString kPas = QStringLiteral("Pas");
inline const QString kMin = QStringLiteral("Min");
inline const QString kSec = QStringLiteral("Sec");
inline const QString kStopAfterWinName = QStringLiteral("SnipCancel");
inline const QString kAutoUpdate = QStringLiteral("AutoUpdate");
inline const QString kAutoUpdateTime = QStringLiteral("AutoUpdateTime");
} // namespace PrefNames

inline const QString kDefaultAutoUpdateTime = QStringLiteral("5 Min");

struct Preferences {
    QString userName; // clear user name
    QString password; // clear password
    QString minText; // "Min" as stored; see leadMinutesFrom()
    QString secText; // "Sec" as stored; see leadSecondsFrom()
    bool stopAfterWin = false;
    bool autoUpdate = false;
    QString autoUpdateTime = kDefaultAutoUpdateTime;
};

// Reads the values as the program does at start (user name unscrambled,
// password unprotected; missing values give the defaults).
Preferences readPreferences(const SettingsStore& store);
Preferences readPreferences(const SettingsStore& store, const SecretProtector& protector);

// The numeric value of a typed or stored text, read leniently:
// blanks, tabs and line feeds are skipped (also among the digits: "1 2" is 12),
// then an optional sign, digits with an optional decimal point and exponent;
// reading stops at anything else; "abc" gives 0.
double numericValue(const QString& text);
// The same rounded to a whole number (halves to the even neighbour).
int wholeNumber(const QString& text);
// The snipe lead time parts: 1 minute and 30 seconds when the text is empty,
// else the leading number (0 when there is none).
float leadMinutesFrom(const QString& minText);
float leadSecondsFrom(const QString& secText);
// Auto-update interval in 30-second ticks: twice the number in the first two
// characters ("5 Min" gives 10); exactly "30 Sec" gives 1; no number gives 0.
float autoUpdateTicksFor(const QString& intervalText);

void writeStopAfterWin(SettingsStore& store, bool checked);
void writeAutoUpdate(SettingsStore& store, bool checked);
void writeAutoUpdateTime(SettingsStore& store, const QString& intervalText);
// "Log" (scrambled) then "Pas" (protected), together. When the password
// cannot be protected (no master key can be kept) nothing is written and
// the result is false.
bool writeLogin(SettingsStore& store, const QString& user, const QString& password);
bool writeLogin(SettingsStore& store, const QString& user, const QString& password, const SecretProtector& protector);
// "Min" and "Sec" as the boxes show them.
void writeLeadTime(SettingsStore& store, const QString& minText, const QString& secText);

} // namespace quillet
