/*
 * Saves the setup dialog's entries into the settings store inside one transaction, then mirrors
 * them into the program's values. Also converts lead times between stored floats, spin-control
 * integers and box text. The three-argument saveSetup builds a protector on the user's key source.
 */
#include "upkeep/SetupValues.h"

#include "store/Preferences.h"
#include "store/SecretProtector.h"
#include "store/SettingsStore.h"
#include "store/UserKeySource.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace quillet {

SetupSaveOutcome saveSetup(SettingsStore& store, const SetupEntries& entries, SetupValues& values)
{
    return saveSetup(store, entries, values, SecretProtector(std::make_shared<UserKeySource>()));
}

SetupSaveOutcome saveSetup(
    SettingsStore& store, const SetupEntries& entries, SetupValues& values, const SecretProtector& protector)
{
    // This check comes before the transaction opens, so a mismatch writes nothing.
    if (entries.confirmation != entries.password || entries.userName.isEmpty())
        return SetupSaveOutcome::NotMatching;
    // The four values land together or not at all.
    SettingsStore::Transaction transaction(store);
    // Returning here skips commit().
    if (!writeLogin(store, entries.userName, entries.password, protector))
        return SetupSaveOutcome::PasswordNotProtectable;
    writeLeadTime(store, entries.minutesText, entries.secondsText);
    transaction.commit();
    // The values are set only after commit, so a failed save leaves them unchanged.
    values.userName = entries.userName;
    values.password = entries.password;
    values.leadMinutes = static_cast<float>(numericValue(entries.minutesText));
    values.leadSeconds = static_cast<float>(numericValue(entries.secondsText));
    return SetupSaveOutcome::Saved;
}

int spinValueFor(float value, int max)
{
    if (std::isnan(value))
        return 0;
    // nearbyint follows the current rounding mode, by default to nearest with halves to even: 2.5
    // gives 2 and 3.5 gives 4. Clamping as a double keeps infinities and huge values inside 0..max
    // before the cast.
    const double rounded = std::nearbyint(static_cast<double>(value));
    return static_cast<int>(std::clamp(rounded, 0.0, static_cast<double>(max)));
}

QString leadTimeText(float value)
{
    // Seven significant digits: what a single-precision number really holds.
    return QString::number(static_cast<double>(value), 'g', 7);
}

bool isNumberText(const QString& text)
{
    bool ok = false;
    // The C locale fixes the decimal point as '.', whatever the user's locale is; the parsed value
    // itself is discarded.
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace quillet
