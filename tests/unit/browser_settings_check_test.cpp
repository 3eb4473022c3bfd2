// The embedded browser's settings: the check at start, the correction, the
// TLS switches for the engine and the questions before a move.
#include "upkeep/BrowserSettingsCheck.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"

#include <gtest/gtest.h>
#include <optional>

using namespace quillet;
using namespace quillet::SecureProtocolBits;

namespace {

struct Stored {
    std::optional<quint32> postRedirect, zoneCrossing, protocols;
};

// A new store holds favourable values: a missing value is one taken away.
void write(SettingsStore& store, const Stored& values)
{
    // Deleting the whole key first drops the favourable values a new store writes, so only the
    // values given in the case remain.
    store.deleteKey(Keys::kInternetSettings);
    // Only present values are written, and always as numbers; an empty optional leaves that value
    // out of the store.
    const auto put = [&](const QString& name, std::optional<quint32> value) {
        if (value)
            store.writeNumber(Keys::kInternetSettings, name, *value);
    };
    put(BrowserSettingNames::kWarnOnPostRedirect, values.postRedirect);
    put(BrowserSettingNames::kWarnOnZoneCrossing, values.zoneCrossing);
    put(BrowserSettingNames::kSecureProtocols, values.protocols);
}

} // namespace

// Per these cases, a set counts as favourable only when both prompt values read 0 and at least one
// TLS bit is on. SSL bits alone fail, and so does a zero mask. A prompt value of 2 fails just as 1
// does. A missing protocol value fails, while missing prompt values pass because they read as 0.
TEST(BrowserSettingsCheck, FavourableOnlyWithoutQuestionsAndWithATlsVersion)
{
    const struct {
        Stored stored;
        bool favourable;
    } cases[] = {
        { { 0, 0, kTls10 }, true },
        { { 0, 0, kTls12 | kTls13 }, true },
        { { 0, 0, kTls11 }, true },
        { { 0, 0, kTls13 | kSsl3 }, true },
        { { 0, 1, kTls12 }, false },
        { { 1, 0, kTls12 }, false },
        { { 0, 0, kSsl2 | kSsl3 }, false },
        { { 0, 0, 0 }, false },
        { { 0, 0, std::nullopt }, false },
        { { std::nullopt, std::nullopt, std::nullopt }, false },
        { { std::nullopt, std::nullopt, kTls12 }, true }, // missing prompt values read as 0
        { { 2, 0, kTls12 }, false },
    };
    // Each case gets its own temporary environment and store, so no case sees values left by
    // another.
    for (const auto& c : cases) {
        test::TempEnvironment env;
        SettingsStore store(env.storePath());
        write(store, c.stored);
        // A missing value prints as 99, so a failing case shows which values were absent.
        EXPECT_EQ(browserSettingsFavourable(readBrowserSettings(store)), c.favourable)
            << c.stored.postRedirect.value_or(99) << " " << c.stored.zoneCrossing.value_or(99) << " "
            << c.stored.protocols.value_or(99);
    }
}

TEST(BrowserSettingsCheck, ANewStoreStartsFavourable)
{
    test::TempEnvironment env;
    {
        SettingsStore store(env.storePath());
        // The store must be freshly created, since only a new store is filled with the favourable
        // values checked below.
        ASSERT_TRUE(store.created());
        const BrowserSettings settings = readBrowserSettings(store);
        EXPECT_EQ(settings.warnOnPostRedirect, 0u);
        EXPECT_EQ(settings.warnOnZoneCrossing, 0u);
        EXPECT_EQ(settings.secureProtocols, kTls12 | kTls13);
        EXPECT_TRUE(browserSettingsFavourable(settings));
        // The values are stored, not defaults of the reading.
        EXPECT_EQ(store.valuesOf(Keys::kInternetSettings).size(), 3);
        // The change is made inside the inner scope, so this store is closed at the brace before
        // the same path is opened again.
        store.writeNumber(Keys::kInternetSettings, BrowserSettingNames::kWarnOnZoneCrossing, 1);
    }
    // Opened again, the store is not new: what the user changed stays.
    SettingsStore again(env.storePath());
    EXPECT_FALSE(again.created());
    EXPECT_EQ(readBrowserSettings(again).warnOnZoneCrossing, 1u);
    EXPECT_FALSE(browserSettingsFavourable(readBrowserSettings(again)));
}

// Text values are not parsed as numbers: both "1" and "2048" read as 0. The protocol mask
// therefore comes out empty and the set is not favourable.
TEST(BrowserSettingsCheck, AValueThatIsNotANumberReadsAsZero)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    store.writeText(Keys::kInternetSettings, BrowserSettingNames::kWarnOnZoneCrossing, QStringLiteral("1"));
    store.writeText(Keys::kInternetSettings, BrowserSettingNames::kSecureProtocols, QStringLiteral("2048"));
    const BrowserSettings settings = readBrowserSettings(store);
    EXPECT_EQ(settings.warnOnZoneCrossing, 0u);
    EXPECT_EQ(settings.secureProtocols, 0u);
    EXPECT_FALSE(browserSettingsFavourable(settings));
}

// Correction always sets both prompts to 0. It ORs TLS 1.2 and 1.3 into the mask only when no TLS
// bit is on. Bits already set, including other bits such as 0x40000, are kept, so the corrected
// set is always favourable.
TEST(BrowserSettingsCheck, CorrectionTurnsOffTheQuestionsAndAddsTlsOnlyWhenNoneIsOn)
{
    const struct {
        Stored stored;
        quint32 protocolsAfter;
    } cases[] = {
        { { std::nullopt, std::nullopt, std::nullopt }, kTls12 | kTls13 },
        { { 1, 1, 0 }, kTls12 | kTls13 },
        { { 1, 0, kSsl2 | kSsl3 }, kSsl2 | kSsl3 | kTls12 | kTls13 }, // set bits stay set
        { { 0, 1, kTls10 }, kTls10 }, // a TLS version is on: unchanged
        { { 1, 1, kTls13 | 0x40000 }, kTls13 | 0x40000 },
    };
    for (const auto& c : cases) {
        test::TempEnvironment env;
        SettingsStore store(env.storePath());
        write(store, c.stored);
        // The correction writes the values back to the store, so they are read again here rather
        // than taken from a return value.
        correctBrowserSettings(store);
        const BrowserSettings after = readBrowserSettings(store);
        EXPECT_EQ(after.warnOnPostRedirect, 0u);
        EXPECT_EQ(after.warnOnZoneCrossing, 0u);
        EXPECT_EQ(after.secureProtocols, c.protocolsAfter);
        EXPECT_TRUE(browserSettingsFavourable(after));
        // Stored as numbers, so the next start reads them back the same.
        for (const auto& value : store.valuesOf(Keys::kInternetSettings))
            EXPECT_EQ(value.kind, SettingsStore::ValueKind::Number) << qPrintable(value.name);
    }
}

// Only TLS 1.2 and 1.3 count; min is the lowest of them in the mask and max the highest. For
// example, kTls10 | kTls13 gives tls1.3 for both flags. With neither bit set, no flags are given
// and the engine keeps its own range. The all-ones mask gives tls1.2 to tls1.3.
TEST(BrowserSettingsCheck, EngineUsesTheTlsVersionsItStillOffers)
{
    const QString min12 = QStringLiteral("--ssl-version-min=tls1.2");
    const QString min13 = QStringLiteral("--ssl-version-min=tls1.3");
    const QString max12 = QStringLiteral("--ssl-version-max=tls1.2");
    const QString max13 = QStringLiteral("--ssl-version-max=tls1.3");
    const struct {
        quint32 protocols;
        QStringList flags;
    } cases[] = {
        { kTls12 | kTls13, { min12, max13 } },
        { kTls12, { min12, max12 } },
        { kTls13, { min13, max13 } },
        { kTls10 | kTls11 | kTls12, { min12, max12 } }, // 1.0 and 1.1 are not offered any more
        { kTls10 | kTls13, { min13, max13 } },
        { kTls10, {} }, // nothing the engine offers: its own range
        { kSsl3, {} },
        { 0, {} },
        { 0xFFFFFFFF, { min12, max13 } },
    };
    // std::hex prints the failing mask in hexadecimal.
    for (const auto& c : cases)
        EXPECT_EQ(tlsEngineFlags(c.protocols), c.flags) << std::hex << c.protocols;
}

// The redirect question is asked only when postRedirect is nonzero and the move is a redirected
// post. The zone-crossing question needs zoneCrossing nonzero and a move between http and https in
// either direction. Schemes compare without regard to case, and an empty or about: source never
// asks. When both apply, the redirect question comes first.
TEST(BrowserSettingsCheck, QuestionsBeforeAMoveFollowTheSettings)
{
    using Q = NavigationQuestion;
    const QUrl secure(QStringLiteral("https://signin.example/page"));
    const QUrl plain(QStringLiteral("http://offer.example/bid"));
    const QUrl plain2(QStringLiteral("http://cgi.example/item"));
    const struct {
        quint32 postRedirect, zoneCrossing;
        QUrl from, to;
        bool redirectedPost;
        std::vector<NavigationQuestion> questions;
    } cases[] = {
        { 0, 0, secure, plain, true, {} },
        { 1, 0, secure, plain, true, { Q::RedirectedFormSubmission } },
        { 1, 0, plain, plain2, false, {} },
        { 0, 1, secure, plain, false, { Q::ZoneCrossing } },
        { 0, 1, plain, secure, false, { Q::ZoneCrossing } },
        { 0, 1, plain, plain2, false, {} },
        { 0, 1, secure, QUrl(QStringLiteral("HTTPS://other.example/")), false, {} },
        { 0, 1, QUrl(), secure, false, {} }, // a browser's first page
        { 0, 1, QUrl(QStringLiteral("about:blank")), plain, false, {} },
        { 1, 1, plain, secure, true, { Q::RedirectedFormSubmission, Q::ZoneCrossing } },
    };
    for (const auto& c : cases) {
        // The mask is fixed at kTls12 because the questions depend only on the two prompt values.
        const BrowserSettings settings { c.postRedirect, c.zoneCrossing, kTls12 };
        EXPECT_EQ(navigationQuestions(settings, c.from, c.to, c.redirectedPost), c.questions)
            << qPrintable(c.from.toString()) << " -> " << qPrintable(c.to.toString());
    }
}
