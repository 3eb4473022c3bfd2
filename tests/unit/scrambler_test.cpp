/*
 * Tests scramble, which XORs each character's Windows-1252 byte with a one-byte key. Applied to
 * text it must keep the length, undo itself on a second pass and never produce a NUL, for every
 * byte from 1 to 255 under both keys. Characters outside the code page must also come back after
 * two passes. The last test writes scrambled names into a SettingsStore and checks that every one
 * reads back intact.
 */
#include "store/Scrambler.h"

#include "common/Windows1252.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Character whose Windows-1252 byte is the given byte, so the loops can cover every byte of the
// code page.
QChar charOfByte(int byte)
{
    return decodeWindows1252(QByteArray(1, static_cast<char>(byte))).at(0);
}

} // namespace

TEST(Scrambler, IsTheOneByteXorOfTheCodePage)
{
    // 'a' 0x61 ^ 0x5A = 0x3B ';'; 0xE9 'é' ^ 0x3C = 0xD5 'Õ'; 0xA0 ^ 0x3C = 0x9C 'œ'.
    EXPECT_EQ(scramble(QStringLiteral("abc"), kUserNameKey), QStringLiteral(";89"));
    EXPECT_EQ(scramble(QStringLiteral("\u00e9\u00a0"), kPasswordKey), QStringLiteral("\u00d5\u0153"));
    EXPECT_EQ(scramble(QString(), kUserNameKey), QString());
    EXPECT_NE(kUserNameKey, kPasswordKey);
}

TEST(Scrambler, UndoesItselfKeepsLengthAndNeverMakesANul)
{
    for (const quint8 key : { kUserNameKey, kPasswordKey }) {
        // Each byte follows an 'a', so every scrambled text also holds one ordinary character;
        // byte 0 is left out.
        for (int byte = 1; byte < 256; ++byte) {
            const QString text = QStringLiteral("a") + charOfByte(byte);
            const QString scrambled = scramble(text, key);
            ASSERT_EQ(scrambled.size(), text.size()) << byte;
            ASSERT_FALSE(scrambled.contains(QChar(u'\0'))) << "byte " << byte << " key " << int(key);
            ASSERT_EQ(scramble(scrambled, key), text) << byte;
        }
    }
    // Characters without a byte in the code page survive too.
    const QString foreign = QStringLiteral("\u0141ukasz \U0001F600");
    EXPECT_EQ(scramble(scramble(foreign, kUserNameKey), kUserNameKey), foreign);
}

TEST(Scrambler, EveryUserNameCharacterSurvivesTheStore)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    const QString pref = QStringLiteral("Software\\Oltrane\\Oltrane\\Pref");
    // All 255 writes go through one Transaction on the store.
    SettingsStore::Transaction batch(store);
    for (int byte = 1; byte < 256; ++byte) {
        // The key byte's own character ('Z') would XOR to NUL: it must still come back.
        const QString name = QStringLiteral("Zed ") + charOfByte(byte) + QStringLiteral(" Z");
        const QString valueName = QStringLiteral("Log%1").arg(byte);
        store.writeText(pref, valueName, scramble(name, kUserNameKey));
        ASSERT_EQ(scramble(store.readText(pref, valueName), kUserNameKey), name) << "byte " << byte;
    }
}
