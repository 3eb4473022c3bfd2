#pragma once
// What the setup dialog edits and saves: the site sign-in and the snipe lead
// time, with the rules for showing the lead time in the dialog's spin controls
// and for saving the whole set.
#include <QString>
#include <QtGlobal>

namespace quillet {

class SecretProtector;
class SettingsStore;

// The program-wide values the dialog starts from and, after a save, sets.
struct SetupValues {
    QString userName;
    QString password;
    float leadMinutes = 1;
    float leadSeconds = 30;
};

// What the user typed and what the lead-time boxes show.
struct SetupEntries {
    QString userName;
    QString password;
    QString confirmation;
    QString minutesText;
    QString secondsText;
};

enum class SetupSaveOutcome {
    Saved,
    // The confirmation differs from the password, or the user name is empty.
    NotMatching,
    // No master key can be kept, so the password cannot be protected.
    PasswordNotProtectable,
};

inline constexpr int kMaxLeadMinutes = 30;
inline constexpr int kMaxLeadSeconds = 59;

// Shown in the setup dialog's context, translated there.
inline constexpr const char* kNotSavedMessage
    = QT_TRANSLATE_NOOP("quillet::SetupDialog", "Not Saved! Passwords not match or login not set");
inline constexpr const char* kNotProtectedMessage = QT_TRANSLATE_NOOP("quillet::SetupDialog",
    "Not Saved! The password cannot be kept safely on this computer: no keyring is reachable and no key file can be "
    "written. Nothing was stored.");

// Writes "Log" (scrambled) and "Pas" (protected) the way every part of the
// program does, then "Min" and "Sec" as the boxes show them, and on success
// sets values. On any other outcome nothing is written and values stay.
SetupSaveOutcome saveSetup(SettingsStore& store, const SetupEntries& entries, SetupValues& values);
SetupSaveOutcome saveSetup(
    SettingsStore& store, const SetupEntries& entries, SetupValues& values, const SecretProtector& protector);

// A lead-time part as a spin control can hold it: rounded to the nearest whole
// number (halves to the even neighbour) and limited to 0..max.
int spinValueFor(float value, int max);
// The decimal text a lead-time box shows for a value ("2", "0", "1.5").
QString leadTimeText(float value);
// True when the text reads as a number as a whole (blanks around it allowed).
bool isNumberText(const QString& text);

} // namespace quillet
