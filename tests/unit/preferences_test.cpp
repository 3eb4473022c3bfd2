/*
 * Checks the preference layer over the settings store: reading numbers out of text, turning the
 * lead-time and auto-update texts into numbers, and round-tripping every writer through
 * readPreferences. The number rules are pinned with tables of text and expected values. The later
 * tests each open a fresh store in a temporary environment and write through the write* helpers,
 * or directly with writeText. They then read back both the raw stored text and the decoded
 * Preferences. The stored user name must equal scramble with kUserNameKey, while the stored
 * password only has to not show its plain text.
 */
#include "store/Preferences.h"

#include "store/KeyLayout.h"
#include "store/Scrambler.h"
#include "store/SecretProtector.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

using namespace quillet;

// The table describes a leading-number scan. Blanks before and inside the number are skipped ("1
// 2" is 12, "- 4" is -4). Reading stops at the first character that cannot continue the number
// ("1.2.3" gives 1.2, "12,5" gives 12), an unfinished exponent is dropped ("2e+" gives 2), and
// "0x10" stops after its 0.
TEST(Preferences, NumericValueReadsLikeVal)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        { "", 0 },
        { "abc", 0 },
        { " 45", 45 },
        { "\t 7 Min", 7 },
        { "1.5x", 1.5 },
        { "30 Sec", 30 },
        { "-2", -2 },
        { "+3", 3 },
        { ".5", 0.5 },
        { "1.", 1 },
        { "1 2", 12 },
        { "- 4", -4 },
        { "2e3", 2000 },
        { "2e", 2 },
        { "2e+", 2 },
        { "1.2.3", 1.2 },
        { "x1", 0 },
        { "-", 0 },
        { "0x10", 0 },
        { "12,5", 12 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numericValue(QString::fromUtf8(c.text)), c.value) << c.text;
    // wholeNumber drops the fraction in these cases: 2.5 gives 2 and 0.4 gives 0.
    EXPECT_EQ(wholeNumber(QStringLiteral("1")), 1);
    EXPECT_EQ(wholeNumber(QStringLiteral("2.5")), 2);
    EXPECT_EQ(wholeNumber(QStringLiteral("0.4")), 0);
}

// Only an empty text falls back to the defaults of 1 minute and 30 seconds. Text that reads as no
// number, such as "abc" or a lone blank, gives 0 instead of the default.
TEST(Preferences, LeadTimeDefaultsOnlyForEmptyText)
{
    EXPECT_FLOAT_EQ(leadMinutesFrom(QString()), 1.0f);
    EXPECT_FLOAT_EQ(leadSecondsFrom(QString()), 30.0f);
    EXPECT_FLOAT_EQ(leadMinutesFrom(QStringLiteral("abc")), 0.0f);
    EXPECT_FLOAT_EQ(leadSecondsFrom(QStringLiteral(" 45")), 45.0f);
    EXPECT_FLOAT_EQ(leadMinutesFrom(QStringLiteral(" ")), 0.0f);
    EXPECT_FLOAT_EQ(leadMinutesFrom(QStringLiteral("2")), 2.0f);
}

// In the listed choices one tick stands for 30 seconds, so "5 Min" is 10 ticks. "Never" and empty
// give 0. The lower-case "30 sec" is expected to give 60 ticks, the same as "30 Min".
TEST(Preferences, UpdateTicksFollowTheIntervalText)
{
    const struct {
        const char* text;
        float ticks;
    } cases[] = {
        { "30 Sec", 1 },
        { "1 Min", 2 },
        { "2 Min", 4 },
        { "3 Min", 6 },
        { "5 Min", 10 },
        { "10 Min", 20 },
        { "15 Min", 30 },
        { "30 Min", 60 },
        { "60 Min", 120 },
        { "Never", 0 },
        { "", 0 },
        { "30 sec", 60 },
        { "120 Min", 24 },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(autoUpdateTicksFor(QString::fromUtf8(c.text)), c.ticks) << c.text;
}

// A fresh store holds no values, so every field comes from readPreferences' fallbacks. minText and
// secText are checked through the lead-time readers, so an empty text or a default text would both
// pass.
TEST(Preferences, EmptyStoreGivesTheStartingDefaults)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    const Preferences prefs = readPreferences(store);
    EXPECT_EQ(prefs.userName, QString());
    EXPECT_EQ(prefs.password, QString());
    EXPECT_FLOAT_EQ(leadMinutesFrom(prefs.minText), 1.0f);
    EXPECT_FLOAT_EQ(leadSecondsFrom(prefs.secText), 30.0f);
    EXPECT_FALSE(prefs.stopAfterWin);
    EXPECT_FALSE(prefs.autoUpdate);
    EXPECT_EQ(prefs.autoUpdateTime, QStringLiteral("5 Min"));
}

TEST(Preferences, WritersAndReaderAgree)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    // Blanks around the name and a non-ASCII character in the password check that both come back
    // exactly, with nothing trimmed or lost.
    const QString user = QStringLiteral(" Zelda Z ");
    const QString password = QStringLiteral("pa\u00df Word");
    writeLogin(store, user, password);
    writeLeadTime(store, QStringLiteral("abc"), QStringLiteral(" 45"));
    writeStopAfterWin(store, true);
    writeAutoUpdate(store, true);
    writeAutoUpdateTime(store, QStringLiteral("15 Min"));

    // The raw Log and Pas values are read straight from the store to pin the stored form: the name
    // is the plain scramble, and the password only has to hide its text.
    const QString storedLog = store.readText(Keys::kPref, QStringLiteral("Log"));
    const QString storedPas = store.readText(Keys::kPref, QStringLiteral("Pas"));
    EXPECT_EQ(storedLog, scramble(user, kUserNameKey));
    EXPECT_FALSE(storedPas.contains(QStringLiteral("Word")));
    // writeStopAfterWin(true) is stored as the text "1" under the SnipCancel name.
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("SnipCancel")), QStringLiteral("1"));

    Preferences prefs = readPreferences(store);
    EXPECT_EQ(prefs.userName, user);
    EXPECT_EQ(prefs.password, password);
    // The lead texts are kept as written, so "abc" reads back as 0 minutes, not the 1-minute
    // default.
    EXPECT_FLOAT_EQ(leadMinutesFrom(prefs.minText), 0.0f);
    EXPECT_FLOAT_EQ(leadSecondsFrom(prefs.secText), 45.0f);
    EXPECT_TRUE(prefs.stopAfterWin);
    EXPECT_TRUE(prefs.autoUpdate);
    EXPECT_EQ(prefs.autoUpdateTime, QStringLiteral("15 Min"));

    // Writing false afterwards checks that both flags are overwritten, not only ever set.
    writeStopAfterWin(store, false);
    writeAutoUpdate(store, false);
    prefs = readPreferences(store);
    EXPECT_FALSE(prefs.stopAfterWin);
    EXPECT_FALSE(prefs.autoUpdate);
}

// A password stored in the older form, the plain scramble with kPasswordKey, still reads back. The
// next writeLogin stores it in a different form that no longer contains its text, and that new
// form reads back as the same password.
TEST(Preferences, OlderScrambledPasswordIsReadAndRewrittenProtected)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    store.writeText(Keys::kPref, QStringLiteral("Log"), scramble(QStringLiteral("bob"), kUserNameKey));
    store.writeText(Keys::kPref, QStringLiteral("Pas"), scramble(QStringLiteral("hunter2"), kPasswordKey));
    Preferences prefs = readPreferences(store);
    EXPECT_EQ(prefs.password, QStringLiteral("hunter2"));

    writeLogin(store, prefs.userName, prefs.password); // the setup dialog's next save
    const QString stored = store.readText(Keys::kPref, QStringLiteral("Pas"));
    EXPECT_NE(stored, scramble(QStringLiteral("hunter2"), kPasswordKey));
    EXPECT_FALSE(stored.contains(QStringLiteral("hunter")));
    prefs = readPreferences(store);
    EXPECT_EQ(prefs.userName, QStringLiteral("bob"));
    EXPECT_EQ(prefs.password, QStringLiteral("hunter2"));
}

// An empty password leaves the Pas value present but empty, because the "missing" fallback passed
// to readText is not returned. A name made only of blanks is kept as is.
TEST(Preferences, EmptyPasswordIsStoredEmpty)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    writeLogin(store, QStringLiteral("   "), QString());
    EXPECT_EQ(store.readText(Keys::kPref, QStringLiteral("Pas"), QStringLiteral("missing")), QString());
    const Preferences prefs = readPreferences(store);
    EXPECT_EQ(prefs.userName, QStringLiteral("   "));
    EXPECT_EQ(prefs.password, QString());
}
