/*
 * Tests the REGEDIT4 text export and import of the settings store. A store filled with every value
 * kind is exported, imported into a second store and exported again, and the two texts are
 * compared. Hand-written files are read with their byte order mark, comments, continued lines and
 * names in any letter case. Bad files must fail with a message that names the line. A refused
 * import must leave the store's export exactly as it was before.
 */
#include "store/RegistryText.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// A nested key path with backslash separators, under which most of fill's values are written.
const QString kItem = QStringLiteral("Software\\Oltrane\\Oltrane\\Items\\123");

// Writes one value for each shape the format must carry: escaped quotes and backslashes with
// non-ASCII text, an embedded NUL, CR LF with a high character, empty text, the unnamed default
// value, an expandable string, the largest 32-bit number, a key with no values, and a value at the
// root.
void fill(SettingsStore& store)
{
    store.writeText(kItem, QStringLiteral("Title"), QStringLiteral("Lamp \"brass\" C:\\dir\\ \u00e9\u20ac"));
    store.writeText(kItem, QStringLiteral("Cut"), QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"));
    store.writeText(kItem, QStringLiteral("Lines"), QStringLiteral("one\r\ntwo\x81"));
    store.writeText(kItem, QStringLiteral("Empty"), QString());
    store.writeText(kItem, QString(), QStringLiteral("default value"));
    store.writeExpandableText(kItem, QStringLiteral("Exp"), QStringLiteral("%HOME%\\x"));
    store.writeNumber(kItem, QStringLiteral("Num"), 0xFFFFFFFFu);
    store.createKey(QStringLiteral("Software\\Empty key"));
    store.writeText(QString(), QStringLiteral("AtRoot"), QStringLiteral("r"));
}

} // namespace

TEST(RegistryText, ExportImportRoundTripKeepsEveryKeyValueAndKind)
{
    test::TempEnvironment env;
    SettingsStore source(env.storePath());
    fill(source);
    const QString text = RegistryText::exportTree(source);
    // The root key comes first, with its value right after the header.
    EXPECT_TRUE(text.startsWith(QStringLiteral("REGEDIT4\n\n[HKEY_CURRENT_USER]\n\"AtRoot\"=\"r\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Title\"=\"Lamp \\\"brass\\\" C:\\\\dir\\\\ \u00e9\u20ac\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Num\"=dword:ffffffff\n")));
    // Text with an embedded NUL is written as hex(1) bytes, one byte per character plus a closing
    // 00. After import, only the part before the NUL is read back as text.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Cut\"=hex(1):61,62,00,63,64,00\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Empty key]\n")));

    SettingsStore copy(env.root() + QStringLiteral("/copy.db"));
    QString error;
    ASSERT_TRUE(RegistryText::importText(copy, text, &error)) << qPrintable(error);
    // Exporting the imported copy must give the same text exactly, which shows every key, value
    // and kind survived.
    EXPECT_EQ(RegistryText::exportTree(copy), text);
    EXPECT_EQ(copy.readText(kItem, QStringLiteral("Cut")), QStringLiteral("ab"));
    EXPECT_EQ(copy.readText(kItem, QStringLiteral("Lines")), QStringLiteral("one\r\ntwo\x81"));
    // An expandable value is not a number: readNumber returns the fallback 5, while readText
    // returns the string.
    EXPECT_EQ(copy.readNumber(kItem, QStringLiteral("Exp"), 5), 5u);
    EXPECT_EQ(copy.readText(kItem, QStringLiteral("Exp")), QStringLiteral("%HOME%\\x"));
}

TEST(RegistryText, ReadsHandWrittenFilesAndRefusesBadOnesWhole)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    // This file has a byte order mark, CR LF endings, a comment line, a lower-case "hkcu" root,
    // the default value "@", a hex line continued with a backslash, and blanks around "=" in a
    // dword line.
    const QString good = QStringLiteral("\uFEFFREGEDIT4\r\n; a comment\r\n[hkcu\\A\\B]\r\n@=\"d\"\r\n"
                                        "\"H\"=hex(1):68,\\\r\n  69,00\r\n\"n\" = dword:1f\r\n");
    QString error;
    ASSERT_TRUE(RegistryText::importText(store, good, &error)) << qPrintable(error);
    EXPECT_EQ(store.readText(QStringLiteral("A\\B"), QString()), QStringLiteral("d"));
    EXPECT_EQ(store.readText(QStringLiteral("A\\B"), QStringLiteral("h")), QStringLiteral("hi"));
    // dword values are hexadecimal, so 1f reads as 31. The names "H" and "n" are found as "h" and
    // "N", so name lookup ignores letter case.
    EXPECT_EQ(store.readNumber(QStringLiteral("A\\B"), QStringLiteral("N")), 31u);

    // This export is the reference that every refused file below must leave unchanged.
    const QString before = RegistryText::exportTree(store);
    const struct {
        const char* text;
        const char* reason;
    } bad[] = {
        { "[HKEY_CURRENT_USER\\X]\n", "line 1: REGEDIT4 expected" },
        { "REGEDIT4\n\"v\"=\"x\"\n", "line 2: a value before any key" },
        { "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=\"x\"\n[HKEY_LOCAL_MACHINE\\Y]\n", "line 4: only keys under" },
        { "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=dword:123456789\n", "line 3: dword:" },
        { "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=\"open\n", "line 3: the text value" },
        { "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=hex(1):zz\n", "line 3: hex bytes" },
        { "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=hex:00\n", "line 3: unsupported" },
        { "REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n", "line 2: deleting keys" },
    };
    // Only the start of each error message is compared, so the message can go on after the line
    // number and the cause.
    for (const auto& c : bad) {
        error.clear();
        EXPECT_FALSE(RegistryText::importText(store, QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.reason))) << qPrintable(error);
    }
    EXPECT_EQ(RegistryText::exportTree(store), before) << "a refused file must change nothing";
}
