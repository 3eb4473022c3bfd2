/*
 * Maps the Pref key's stored texts to a Preferences value and back. readPreferences unscrambles
 * the user name and unprotects the password through a SecretProtector; the flag texts become
 * booleans through wholeNumber. The write functions store each value as text. The overloads
 * without a protector use one backed by UserKeySource. numericValue is the lenient parser behind
 * the flag, lead-time and interval readings. The login pair and the lead-time pair are each
 * written inside one SettingsStore transaction.
 */
#include "store/Preferences.h"

#include "store/KeyLayout.h"
#include "store/Scrambler.h"
#include "store/SecretProtector.h"
#include "store/SettingsStore.h"
#include "store/UserKeySource.h"

#include <QByteArray>
#include <cmath>

namespace quillet {
namespace {

SecretProtector userProtector()
{
    return SecretProtector(std::make_shared<UserKeySource>());
}

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

} // namespace

Preferences readPreferences(const SettingsStore& store)
{
    return readPreferences(store, userProtector());
}

Preferences readPreferences(const SettingsStore& store, const SecretProtector& protector)
{
    Preferences prefs;
    // Scrambling is its own inverse, so the same call that stores the name also recovers it.
    prefs.userName = scramble(store.readText(Keys::kPref, PrefNames::kLog), kUserNameKey);
    prefs.password = protector.unprotect(store.readText(Keys::kPref, PrefNames::kPas));
    prefs.minText = store.readText(Keys::kPref, PrefNames::kMin);
    prefs.secText = store.readText(Keys::kPref, PrefNames::kSec);
    // Any text whose rounded value is nonzero counts as checked, e.g. "1", "2" or "0.6"; empty or
    // missing text gives 0 and so false.
    prefs.stopAfterWin = wholeNumber(store.readText(Keys::kPref, PrefNames::kStopAfterWinName)) != 0;
    prefs.autoUpdate = wholeNumber(store.readText(Keys::kPref, PrefNames::kAutoUpdate)) != 0;
    const QString interval = store.readText(Keys::kPref, PrefNames::kAutoUpdateTime);
    // Only an empty stored interval takes the default; any other text is kept as it is, even one
    // that autoUpdateTicksFor reads as 0.
    prefs.autoUpdateTime = interval.isEmpty() ? kDefaultAutoUpdateTime : interval;
    return prefs;
}

double numericValue(const QString& text)
{
    QByteArray number;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size()
            && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n')))
            ++i;
    };
    const auto takeDigits = [&] {
        bool any = false;
        // Blanks are skipped before each digit and after it, so " 1 2" collects "12", and the
        // blanks after the last digit are consumed too.
        for (skipBlanks(); i < text.size() && isDigit(text[i]); skipBlanks()) {
            number += static_cast<char>(text[i++].unicode());
            any = true;
        }
        return any;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += static_cast<char>(text[i++].unicode());
    bool digits = takeDigits();
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        // ".5" and "5." both count as numbers; a lone "." has no digits on either side and gives
        // 0.
        digits = takeDigits() || digits;
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && QStringLiteral("eEdD").contains(text[i])) {
        const qsizetype mark = i;
        const QByteArray before = number;
        number += 'e';
        ++i;
        skipBlanks();
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            number += static_cast<char>(text[i++].unicode());
        if (!takeDigits()) {
            // Back to the number without the exponent, e.g. "3e+" reads as 3, while "2d5" is read
            // as "2e5" and gives 200000.
            number = before;
            i = mark;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok); // C locale whatever the user's
    return ok && std::isfinite(value) ? value : 0.0;
}

int wholeNumber(const QString& text)
{
    const double rounded = std::nearbyint(numericValue(text));
    // Values beyond the int range give 0 rather than wrapping, e.g. "3e9".
    if (rounded > 2147483647.0 || rounded < -2147483648.0)
        return 0;
    return static_cast<int>(rounded);
}

float leadMinutesFrom(const QString& minText)
{
    return minText.isEmpty() ? 1.0f : static_cast<float>(numericValue(minText));
}

float leadSecondsFrom(const QString& secText)
{
    return secText.isEmpty() ? 30.0f : static_cast<float>(numericValue(secText));
}

float autoUpdateTicksFor(const QString& intervalText)
{
    if (intervalText == QLatin1String("30 Sec"))
        return 1.0f;
    // Only the first two characters are read, so "10 Min" gives 20 ticks. Without the check above,
    // "30 Sec" would read as 30 and give 60 ticks.
    return static_cast<float>(2.0 * numericValue(intervalText.left(2)));
}

void writeStopAfterWin(SettingsStore& store, bool checked)
{
    store.writeText(Keys::kPref, PrefNames::kStopAfterWinName, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void writeAutoUpdate(SettingsStore& store, bool checked)
{
    store.writeText(Keys::kPref, PrefNames::kAutoUpdate, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void writeAutoUpdateTime(SettingsStore& store, const QString& intervalText)
{
    store.writeText(Keys::kPref, PrefNames::kAutoUpdateTime, intervalText);
}

bool writeLogin(SettingsStore& store, const QString& user, const QString& password)
{
    return writeLogin(store, user, password, userProtector());
}

bool writeLogin(SettingsStore& store, const QString& user, const QString& password, const SecretProtector& protector)
{
    const QString protectedPassword = protector.protect(password);
    // This check runs before the transaction opens, so a failure leaves the stored Log and Pas as
    // they were.
    if (protectedPassword.isEmpty() && !password.isEmpty())
        return false;
    SettingsStore::Transaction transaction(store);
    store.writeText(Keys::kPref, PrefNames::kLog, scramble(user, kUserNameKey));
    store.writeText(Keys::kPref, PrefNames::kPas, protectedPassword);
    // When the commit fails, the Transaction destructor rolls back both writes.
    return transaction.commit();
}

void writeLeadTime(SettingsStore& store, const QString& minText, const QString& secText)
{
    SettingsStore::Transaction transaction(store);
    store.writeText(Keys::kPref, PrefNames::kMin, minText);
    store.writeText(Keys::kPref, PrefNames::kSec, secText);
    // The commit result is dropped: on failure the destructor rolls both values back and the
    // caller is not told.
    transaction.commit();
}

} // namespace quillet
