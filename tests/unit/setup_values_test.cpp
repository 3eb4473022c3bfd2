// Saving the setup dialog's values and showing the lead time in its spin controls.
#include "upkeep/SetupValues.h"

#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/Scrambler.h"
#include "store/SecretProtector.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// A key source that holds its key in memory, or can keep none at all.
class MemoryKeySource final : public MasterKeySource {
public:
    // With canKeep false, create refuses every request, so a protector built on this source has no
    // key to use.
    explicit MemoryKeySource(bool canKeep)
        : m_canKeep(canKeep)
    {
    }
    // Fails until create has stored a key; after that it copies the same stored bytes into key on
    // every call.
    bool find(MasterKey& key) override
    {
        if (!m_has)
            return false;
        key.assign(m_key);
        return true;
    }
    // Makes a random key only on the first successful call and keeps it, so later calls return the
    // same key and texts protected earlier stay readable.
    bool create(MasterKey& key) override
    {
        if (!m_canKeep)
            return false;
        if (!m_has) {
            MasterKey fresh;
            fresh.randomize();
            m_key = fresh.toBytes();
            m_has = true;
        }
        // Going through find means both paths hand out the key from m_key.
        return find(key);
    }

private:
    bool m_canKeep;
    bool m_has = false;
    QByteArray m_key;
};

// Each test gets its own temporary environment, a store at its path, and a protector whose key
// source can keep a key.
class SetupSave : public ::testing::Test {
protected:
    test::TempEnvironment env;
    SettingsStore store { env.storePath() };
    std::shared_ptr<MemoryKeySource> keys = std::make_shared<MemoryKeySource>(true);
    SecretProtector protector { keys };

    QString pref(const QString& name) { return store.readText(Keys::kPref, name, QStringLiteral("<none>")); }
};

} // namespace

TEST_F(SetupSave, OnlyMatchingPasswordsWithAUserNameAreSaved)
{
    const struct {
        const char* user;
        const char* password;
        const char* confirmation;
        SetupSaveOutcome outcome;
    } cases[] = {
        { "anna77", "pw-anna", "pw-anna", SetupSaveOutcome::Saved },
        { "anna77", "pw-anna", "PW-anna", SetupSaveOutcome::NotMatching }, // case counts
        { "anna77", "pw-anna", "pw-anna ", SetupSaveOutcome::NotMatching }, // blanks count
        { "anna77", "pw-anna", "", SetupSaveOutcome::NotMatching },
        { "", "pw-anna", "pw-anna", SetupSaveOutcome::NotMatching },
        { "   ", "pw-blank", "pw-blank", SetupSaveOutcome::Saved }, // blanks only are a user name
        { "anna77", "", "", SetupSaveOutcome::Saved }, // an empty password is saved as empty
    };
    for (const auto& c : cases) {
        // A fresh environment and store for each case keep values written by a Saved case out of
        // the next case's checks that nothing was stored. The shared protector still decrypts each
        // case because it keeps the same key.
        test::TempEnvironment caseEnv;
        SettingsStore caseStore(caseEnv.storePath());
        // The values start at "old", "old-pw", 1 and 30, so a refused save shows up as these
        // staying unchanged.
        SetupValues values { QStringLiteral("old"), QStringLiteral("old-pw"), 1, 30 };
        const SetupEntries entries { QString::fromUtf8(c.user), QString::fromUtf8(c.password),
            QString::fromUtf8(c.confirmation), QStringLiteral("2"), QStringLiteral("0") };
        EXPECT_EQ(saveSetup(caseStore, entries, values, protector), c.outcome) << c.user << "/" << c.confirmation;
        const QString storedLog = caseStore.readText(Keys::kPref, QStringLiteral("Log"), QStringLiteral("<none>"));
        const QString storedPas = caseStore.readText(Keys::kPref, QStringLiteral("Pas"), QStringLiteral("<none>"));
        if (c.outcome == SetupSaveOutcome::Saved) {
            // The user name is stored in scrambled form with kUserNameKey, so it is compared
            // against scrambling the entry, not against the entry itself.
            EXPECT_EQ(storedLog, scramble(entries.userName, kUserNameKey));
            EXPECT_EQ(protector.unprotect(storedPas), entries.password);
            // Each password holds a '-', which Base64 never does: found in
            // the stored text, it can only be there in clear.
            if (!entries.password.isEmpty()) {
                ASSERT_TRUE(entries.password.contains(QLatin1Char('-')));
                EXPECT_FALSE(storedPas.contains(entries.password));
                EXPECT_TRUE(
                    QByteArray::fromBase64Encoding(storedPas.toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
            }
            // The lead time is stored as the entered text ("2", "0"), while values receives it as
            // the floats 2.0 and 0.0.
            EXPECT_EQ(caseStore.readText(Keys::kPref, QStringLiteral("Min")), QStringLiteral("2"));
            EXPECT_EQ(caseStore.readText(Keys::kPref, QStringLiteral("Sec")), QStringLiteral("0"));
            EXPECT_EQ(values.userName, entries.userName);
            EXPECT_EQ(values.password, entries.password);
            EXPECT_EQ(values.leadMinutes, 2.0f);
            EXPECT_EQ(values.leadSeconds, 0.0f);
        } else {
            EXPECT_EQ(storedLog, QStringLiteral("<none>"));
            EXPECT_EQ(storedPas, QStringLiteral("<none>"));
            // A refused save leaves the store without even the preference key, not just without
            // its entries.
            EXPECT_FALSE(caseStore.keyExists(Keys::kPref));
            EXPECT_EQ(values.userName, QStringLiteral("old"));
            EXPECT_EQ(values.password, QStringLiteral("old-pw"));
            EXPECT_EQ(values.leadMinutes, 1.0f);
        }
    }
}

// Saving "3" and "15" and then reading them the way the program does at start should give 3.0 and
// 15.0 through leadMinutesFrom and leadSecondsFrom.
TEST_F(SetupSave, ReadsBackAsTheProgramReadsItAtStart)
{
    SetupValues values;
    const SetupEntries entries { QStringLiteral("anna77"), QStringLiteral("pw-anna"), QStringLiteral("pw-anna"),
        QStringLiteral("3"), QStringLiteral("15") };
    ASSERT_EQ(saveSetup(store, entries, values, protector), SetupSaveOutcome::Saved);
    const Preferences prefs = readPreferences(store, protector);
    EXPECT_EQ(prefs.userName, QStringLiteral("anna77"));
    EXPECT_EQ(prefs.password, QStringLiteral("pw-anna"));
    EXPECT_EQ(leadMinutesFrom(prefs.minText), 3.0f);
    EXPECT_EQ(leadSecondsFrom(prefs.secText), 15.0f);
}

TEST_F(SetupSave, APasswordThatCannotBeProtectedStoresNothing)
{
    // A user name is stored in advance, so the check can show that a failed save leaves an earlier
    // value in place.
    store.writeText(Keys::kPref, QStringLiteral("Log"), scramble(QStringLiteral("before"), kUserNameKey));
    SecretProtector noKey(std::make_shared<MemoryKeySource>(false));
    SetupValues values { QStringLiteral("before"), QStringLiteral("old"), 1, 30 };
    const SetupEntries entries { QStringLiteral("anna77"), QStringLiteral("pw-anna"), QStringLiteral("pw-anna"),
        QStringLiteral("5"), QStringLiteral("5") };
    EXPECT_EQ(saveSetup(store, entries, values, noKey), SetupSaveOutcome::PasswordNotProtectable);
    // Scrambling the stored text again must give "before". The check depends on scrambling twice
    // with the same key returning the original.
    EXPECT_EQ(scramble(pref(QStringLiteral("Log")), kUserNameKey), QStringLiteral("before"));
    EXPECT_EQ(pref(QStringLiteral("Pas")), QStringLiteral("<none>"));
    // A missing Min shows that nothing was written: a failure to protect the password stops the
    // lead time from being stored too.
    EXPECT_EQ(pref(QStringLiteral("Min")), QStringLiteral("<none>"));
    EXPECT_EQ(values.userName, QStringLiteral("before"));
    EXPECT_EQ(values.leadMinutes, 1.0f);
    // Reading the raw file catches the password if it was written in clear anywhere, not only
    // under Pas.
    QFile file(env.storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("pw-anna"));
}

// Traced by the cases, spinValueFor rounds halves to the even neighbour (2.5 to 2, 3.5 to 4) and
// clamps the result into 0..max (45 to 30, -5 to 0, 59.6 to 59). NaN becomes 0.
TEST(SetupLeadTime, SpinControlsHoldWholeNumbersWithinTheirRange)
{
    const struct {
        float value;
        int max;
        int spin;
    } cases[] = {
        { 2, 30, 2 },
        { 0, 30, 0 },
        { 1, 30, 1 },
        { 30, 59, 30 },
        { 2.5f, 30, 2 }, // halves go to the even neighbour
        { 3.5f, 30, 4 },
        { 1.4f, 30, 1 },
        { 45, 30, 30 }, // stored outside the program: limited
        { 60, 59, 59 },
        { -5, 59, 0 },
        { 59.6f, 59, 59 },
        { std::nanf(""), 59, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(spinValueFor(c.value, c.max), c.spin) << c.value << " max " << c.max;
}

TEST(SetupLeadTime, BoxTextsAndTheMinutesRepair)
{
    EXPECT_EQ(leadTimeText(2), QStringLiteral("2"));
    EXPECT_EQ(leadTimeText(0), QStringLiteral("0"));
    EXPECT_EQ(leadTimeText(30), QStringLiteral("30"));
    // Whole values are shown without a decimal point, and fractions in their short form, so 1.5
    // becomes "1.5", not a padded figure.
    EXPECT_EQ(leadTimeText(1.5f), QStringLiteral("1.5"));
    EXPECT_EQ(leadTimeText(0.1f), QStringLiteral("0.1"));

    const struct {
        const char* text;
        bool number;
    } cases[] = {
        { "1", true },
        { " 2 ", true },
        { "1.5", true },
        { "-3", true },
        { "", false },
        { "abc", false },
        { "1 Min", false },
        { "1,5", false },
    };
    // Surrounding blanks and a sign are accepted, and only a dot marks a fraction. Empty text,
    // letters, units and a decimal comma are not numbers.
    for (const auto& c : cases)
        EXPECT_EQ(isNumberText(QString::fromUtf8(c.text)), c.number) << c.text;
}
