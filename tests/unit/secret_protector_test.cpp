/*
 * Tests that SecretProtector turns a password into Base64 text that hides both the password and
 * its older scrambled form, and reads it back with the same master key. When a stored value does
 * not unprotect, it is read in the older scramble() form instead. FakeKeySource keeps a key in
 * memory, counts create calls and can refuse to make a key, so the first tests need no files. The
 * last two tests use TempEnvironment with the real FileKeySource and the free
 * protectSecret/unprotectSecret functions. They check the key file's mode, size and reuse, and
 * that a damaged key file is left as it is.
 */
#include "store/SecretProtector.h"

#include "store/FileKeySource.h"
#include "store/Scrambler.h"
#include "store/UserKeySource.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillet;

namespace {

// A key held in memory, or none at all.
class FakeKeySource final : public MasterKeySource {
public:
    // fill is the byte every key from this source is made of, so two sources with the same fill
    // give equal keys. With canCreate false, create() fails and the source stays keyless.
    explicit FakeKeySource(char fill, bool canCreate = true)
        : m_fill(fill)
        , m_canCreate(canCreate)
    {
    }
    // Fails until a successful create(); after that it returns whatever MasterKey::assign says
    // about kSize copies of m_fill.
    bool find(MasterKey& key) override { return m_has && key.assign(QByteArray(MasterKey::kSize, m_fill)); }
    // Counts every call, failing ones too, so tests can check that protect makes the key only
    // once.
    bool create(MasterKey& key) override
    {
        ++creates;
        // Once set, m_has stays true, so later find() calls succeed with no further create.
        m_has = m_canCreate;
        return find(key);
    }
    int creates = 0;

private:
    char m_fill;
    bool m_canCreate;
    bool m_has = false;
};

// Gives only the permission bits of path, or 0 when stat fails, so a missing file never matches
// 0600.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Mixes non-ASCII characters, quotes and spaces so the round trip is checked beyond plain ASCII.
// "s3cr" and "pass" are the pieces the stored form must not reveal.
const QString kPassword = QStringLiteral("s3cr\u00e9t \"pass\" \u20ac");

} // namespace

TEST(SecretProtector, RoundTripsWithoutShowingThePassword)
{
    auto keys = std::make_shared<FakeKeySource>('k');
    SecretProtector protector(keys);
    const QString stored = protector.protect(kPassword);
    // The first protect on a keyless source makes the key.
    EXPECT_EQ(keys->creates, 1);
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cr")));
    EXPECT_FALSE(stored.contains(QStringLiteral("pass")));
    // Not even the older scrambled form of part of the password may appear in the stored text.
    EXPECT_FALSE(stored.contains(scramble(QStringLiteral("pass"), kPasswordKey)));
    // Strict decoding: the FromBase64Result converts to false on any character outside Base64.
    EXPECT_TRUE(QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
    EXPECT_EQ(protector.unprotect(stored), kPassword);
    // A fresh nonce each time; the key is made only once.
    EXPECT_NE(protector.protect(kPassword), stored);
    EXPECT_EQ(keys->creates, 1);

    // Empty text maps to empty text both ways; a single space is not treated as empty and
    // round-trips.
    EXPECT_EQ(protector.protect(QString()), QString());
    EXPECT_EQ(protector.unprotect(QString()), QString());
    EXPECT_EQ(protector.unprotect(protector.protect(QStringLiteral(" "))), QStringLiteral(" "));
}

TEST(SecretProtector, WhatDoesNotUnprotectIsReadInTheOlderForm)
{
    auto keys = std::make_shared<FakeKeySource>('k');
    SecretProtector protector(keys);
    const QString stored = protector.protect(kPassword);

    QString tampered = stored;
    // Changes one character inside the Base64 text, so it still looks like a stored value but no
    // longer unprotects.
    tampered[10] = tampered[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    SecretProtector otherUser(std::make_shared<FakeKeySource>('x'));
    // Makes otherUser's key (fill 'x'), so its unprotect fails because the key differs, not
    // because no key exists.
    otherUser.protect(QStringLiteral("make the other key"));
    // canCreate is false, so this protector never holds a key and must fall back on every value.
    SecretProtector noKey(std::make_shared<FakeKeySource>('k', false));

    // In each of the three failure cases unprotect returns scramble(text, kPasswordKey), the older
    // reading of the whole string, not an empty string.
    EXPECT_EQ(protector.unprotect(tampered), scramble(tampered, kPasswordKey));
    EXPECT_EQ(otherUser.unprotect(stored), scramble(stored, kPasswordKey));
    EXPECT_EQ(noKey.unprotect(stored), scramble(stored, kPasswordKey));

    // Older stored forms, including ones that look like Base64.
    for (const QString& legacy : { QStringLiteral("hunter"), QStringLiteral("hunter2"),
             QStringLiteral("AAAABBBBCCCCDDDDEEEEFFFFGGGGHHHHIIIIJJJJKKKK"), QStringLiteral("\u00e9t\u00e9 <3") }) {
        // Each older plain value, scrambled the old way, must unprotect to itself whatever its
        // shape.
        EXPECT_EQ(protector.unprotect(scramble(legacy, kPasswordKey)), legacy) << qPrintable(legacy);
    }
}

TEST(SecretProtector, WithoutAnyKeyNothingIsStored)
{
    SecretProtector protector(std::make_shared<FakeKeySource>('k', false));
    // With no key obtainable, protect stores nothing rather than falling back to the older form.
    EXPECT_EQ(protector.protect(kPassword), QString());
}

TEST(SecretProtector, KeyFileIsPrivateCreatedOnceAndReused)
{
    test::TempEnvironment env; // no D-Bus: the keyring cannot be reached
    // The default key file lies under the temporary data home, so no real user file is touched.
    const QString keyFile = UserKeySource::defaultKeyFile();
    EXPECT_TRUE(keyFile.startsWith(env.dataHome()));
    // Unprotecting before any key exists falls back to the scramble reading and must not create
    // the key file.
    EXPECT_EQ(unprotectSecret(QStringLiteral("abc")), scramble(QStringLiteral("abc"), kPasswordKey));
    EXPECT_FALSE(QFileInfo::exists(keyFile)) << "reading must not make a key";

    const QString stored = protectSecret(kPassword);
    ASSERT_FALSE(stored.isEmpty());
    // The new key file is readable and writable only by its owner and holds exactly 32 bytes.
    EXPECT_EQ(modeOf(keyFile), 0600u);
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();

    EXPECT_EQ(unprotectSecret(stored), kPassword);
    // A second round trip in the same run must leave the file's bytes as read above.
    EXPECT_EQ(unprotectSecret(protectSecret(QStringLiteral("second"))), QStringLiteral("second"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), key) << "the key must be reused, not replaced";
    file.close();
    // Only master.key sits in its folder: no temporary or extra files are left beside it.
    EXPECT_EQ(
        QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::Files), QStringList { QStringLiteral("master.key") });

    // Another holder of the same file reads the same secrets.
    SecretProtector sameFile(std::make_shared<FileKeySource>(keyFile));
    // A separate FileKeySource on the same path reads what the default functions stored.
    EXPECT_EQ(sameFile.unprotect(stored), kPassword);
}

TEST(SecretProtector, ExistingKeyFileIsUsedAndABrokenOneIsNeverReplaced)
{
    test::TempEnvironment env;
    const QString keyFile = UserKeySource::defaultKeyFile();
    FileKeySource first(keyFile);
    FileKeySource second(keyFile);
    MasterKey a;
    MasterKey b;
    ASSERT_TRUE(first.create(a));
    // The second source's create finds the file the first one wrote instead of overwriting it, so
    // both MasterKeys compare equal.
    ASSERT_TRUE(second.create(b)); // finds the first one's key
    EXPECT_TRUE(a == b);
    SecretProtector viaFile(std::make_shared<FileKeySource>(keyFile));
    // What a FileKeySource on the default path protects, the default unprotectSecret reads back.
    EXPECT_EQ(unprotectSecret(viaFile.protect(kPassword)), kPassword);

    // Cut to 31 bytes, the key file is unusable. Protecting then stores nothing, and the file
    // keeps its 31 bytes instead of being replaced.
    ASSERT_TRUE(QFile::resize(keyFile, 31));
    EXPECT_EQ(protectSecret(kPassword), QString());
    EXPECT_EQ(QFileInfo(keyFile).size(), 31);
}
