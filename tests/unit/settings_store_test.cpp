/*
 * Tests SettingsStore, a tree of backslash-separated keys holding named text, expandable-text and
 * number values, kept in an SQLite file. Key and value names match ignoring letter case, and the
 * first spelling is kept. Reads never create keys, writes create missing parents, and deleteKey
 * removes only keys without subkeys, together with their values. Transactions nest and roll back
 * when dropped uncommitted. The file tests cover private modes, WAL journaling, moving an
 * unreadable file aside under a timestamped name, falling back to memory when the path cannot be a
 * file, and a store on read-only files that still reads, refuses writes and says why.
 */
#include "store/SettingsStore.h"

#include "support/FileModes.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace quillet;

namespace {

// Two key paths reused across tests; Items receives one subkey per entry in the ordering, delete
// and read-only tests.
const QString kPref = QStringLiteral("Software\\Oltrane\\Oltrane\\Pref");
const QString kItems = QStringLiteral("Software\\Oltrane\\Oltrane\\Items");

// Permission bits of path, or 0 when stat fails, so a missing file never passes a 0600 check.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

// env is declared before store because members are built in declaration order and store opens
// env.storePath().
class SettingsStoreTest : public ::testing::Test {
protected:
    test::TempEnvironment env;
    SettingsStore store { env.storePath() };
};

} // namespace

TEST_F(SettingsStoreTest, MissingKeysAndValuesGiveTheDefault)
{
    // A missing value gives the default argument, or empty text when no default is passed.
    EXPECT_EQ(store.readText(QStringLiteral("A\\B"), QStringLiteral("x")), QString());
    EXPECT_EQ(
        store.readText(QStringLiteral("A\\B"), QStringLiteral("x"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(store.readNumber(QStringLiteral("A\\B"), QStringLiteral("x"), 7u), 7u);
    // Reading never creates anything.
    EXPECT_FALSE(store.keyExists(QStringLiteral("A")));
    EXPECT_TRUE(store.subkeys(QStringLiteral("A")).isEmpty());
}

TEST_F(SettingsStoreTest, WritesCreateParentsAndNamesIgnoreCase)
{
    store.writeText(kPref, QStringLiteral("Min"), QStringLiteral("2"));
    // The largest unsigned 32-bit number must come back unchanged.
    store.writeNumber(QStringLiteral("Software\\Other"), QStringLiteral("N"), 0xFFFFFFFFu);

    // The Pref write created its missing parent keys.
    EXPECT_TRUE(store.keyExists(QStringLiteral("Software\\Oltrane\\Oltrane")));
    EXPECT_EQ(
        store.readText(QStringLiteral("SOFTWARE\\oltrane\\OLTRANE\\pref"), QStringLiteral("mIN")), QStringLiteral("2"));
    EXPECT_EQ(store.readNumber(QStringLiteral("software\\other"), QStringLiteral("n")), 0xFFFFFFFFu);
    // Stray separators name the same key.
    EXPECT_EQ(store.readText(QStringLiteral("\\Software\\\\Oltrane\\Oltrane\\Pref\\"), QStringLiteral("Min")),
        QStringLiteral("2"));

    // Another letter case replaces the value and reuses the key; it adds neither.
    store.writeText(QStringLiteral("software\\OLTRANE\\oltrane\\PREF"), QStringLiteral("MIN"), QStringLiteral("3"));
    // The mixed-case write found the existing keys. There is still one subkey below and one value
    // in Pref, now holding "3".
    EXPECT_EQ(store.subkeys(QStringLiteral("Software\\Oltrane")), QStringList { QStringLiteral("Oltrane") });
    const auto values = store.valuesOf(kPref);
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].text, QStringLiteral("3"));
}

TEST_F(SettingsStoreTest, WrongKindReadsAsMissingAndExpandableTextStaysUnexpanded)
{
    store.writeNumber(kPref, QStringLiteral("Num"), 42);
    store.writeText(kPref, QStringLiteral("Txt"), QStringLiteral("42"));
    store.writeExpandableText(kPref, QStringLiteral("Exp"), QStringLiteral("%HOME%\\x"));

    // Reading a value as the wrong kind gives the default, never a conversion: "42" stored as text
    // is not a number.
    EXPECT_EQ(store.readText(kPref, QStringLiteral("Num"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(store.readNumber(kPref, QStringLiteral("Txt"), 9), 9u);
    EXPECT_EQ(store.readNumber(kPref, QStringLiteral("Num"), 9), 42u);
    // Expandable text reads back as written; %HOME% is not replaced.
    EXPECT_EQ(store.readText(kPref, QStringLiteral("Exp")), QStringLiteral("%HOME%\\x"));

    // A later write changes the kind as well as the content.
    store.writeText(kPref, QStringLiteral("Num"), QStringLiteral("now text"));
    // After the text write, Num no longer reads as a number.
    EXPECT_EQ(store.readNumber(kPref, QStringLiteral("Num"), 9), 9u);
    EXPECT_EQ(store.readText(kPref, QStringLiteral("Num")), QStringLiteral("now text"));
}

TEST_F(SettingsStoreTest, TextWithNulIsStoredWholeAndReadUpToTheNul)
{
    // Seven characters with a NUL in the middle.
    const QString withNul = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def");
    store.writeText(kPref, QStringLiteral("Cut"), withNul);
    store.writeText(kPref, QStringLiteral("Empty"), QString());

    // readText stops at the NUL, while valuesOf below returns all seven characters.
    EXPECT_EQ(store.readText(kPref, QStringLiteral("Cut")), QStringLiteral("abc"));
    // An empty value exists: it is not the default.
    EXPECT_EQ(store.readText(kPref, QStringLiteral("Empty"), QStringLiteral("d")), QString());
    const auto values = store.valuesOf(kPref);
    ASSERT_EQ(values.size(), 2);
    // valuesOf lists values in name order, so Cut comes before Empty.
    EXPECT_EQ(values[0].text, withNul); // "Cut" sorts first
    EXPECT_EQ(values[0].text.size(), 7);
}

TEST_F(SettingsStoreTest, SubkeysComeInCaseInsensitiveOrderAndDeleteRefusesParents)
{
    // Written in mixed order and case. subkeys() sorts ignoring case character by character,
    // giving A10, a2, b20, C1: '1' sorts before '2', so A10 precedes a2.
    for (const char* item : { "b20", "A10", "a2", "C1" })
        store.writeText(kItems + QLatin1Char('\\') + QLatin1String(item), QStringLiteral("Item"), QLatin1String(item));
    EXPECT_EQ(store.subkeys(kItems),
        (QStringList { QStringLiteral("A10"), QStringLiteral("a2"), QStringLiteral("b20"), QStringLiteral("C1") }));
    // lastIndex gives 3 for the four subkeys and -1 for a key with none.
    EXPECT_EQ(lastIndex(store.subkeys(kItems)), 3);
    EXPECT_EQ(lastIndex(store.subkeys(kItems + QStringLiteral("\\a2"))), -1);

    // Each of these three deletes does nothing: Items still has subkeys, the second key does not
    // exist, and the empty path is the root.
    store.deleteKey(kItems); // still has subkeys
    store.deleteKey(kItems + QStringLiteral("\\missing"));
    store.deleteKey(QString()); // the root is never deleted
    EXPECT_EQ(store.subkeys(kItems).size(), 4);

    for (const QString& item : store.subkeys(kItems))
        store.deleteKey(kItems + QLatin1Char('\\') + item.toUpper());
    EXPECT_TRUE(store.subkeys(kItems).isEmpty());
    // Deleting a key takes its values with it.
    store.writeText(kItems + QStringLiteral("\\a2"), QStringLiteral("Other"), QStringLiteral("x"));
    // a2 is a new key now, so the old Item value went with the deleted one.
    EXPECT_EQ(store.readText(kItems + QStringLiteral("\\a2"), QStringLiteral("Item")), QString());
    store.deleteKey(kItems + QStringLiteral("\\a2"));
    // Once empty, Items can be deleted; its parent stays.
    store.deleteKey(kItems);
    EXPECT_FALSE(store.keyExists(kItems));
    EXPECT_TRUE(store.keyExists(QStringLiteral("Software\\Oltrane\\Oltrane")));
}

TEST_F(SettingsStoreTest, KeyNamesAreLimitedTo255Characters)
{
    // A 255-character key name is accepted; at 256 the write is refused and no key is made.
    store.writeText(QString(255, QLatin1Char('k')), QStringLiteral("v"), QStringLiteral("ok"));
    store.writeText(QString(256, QLatin1Char('k')), QStringLiteral("v"), QStringLiteral("no"));
    EXPECT_EQ(store.readText(QString(255, QLatin1Char('k')), QStringLiteral("v")), QStringLiteral("ok"));
    EXPECT_FALSE(store.keyExists(QString(256, QLatin1Char('k'))));
}

TEST_F(SettingsStoreTest, TransactionsCommitRollBackAndNest)
{
    {
        // An inner transaction dropped without commit undoes only its own write (B). A committed
        // inner one keeps C as part of the outer transaction, which commits all.
        SettingsStore::Transaction outer(store);
        store.writeText(kPref, QStringLiteral("A"), QStringLiteral("1"));
        {
            SettingsStore::Transaction inner(store);
            store.writeText(kPref, QStringLiteral("B"), QStringLiteral("2"));
            // dropped without commit: only B goes
        }
        {
            SettingsStore::Transaction inner(store);
            store.writeText(kPref, QStringLiteral("C"), QStringLiteral("3"));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(outer.commit());
        // Committing the same transaction again returns false.
        EXPECT_FALSE(outer.commit());
    }
    {
        // Dropped without commit, so both the changed A and the new Items key are undone.
        SettingsStore::Transaction dropped(store);
        store.writeText(kPref, QStringLiteral("A"), QStringLiteral("changed"));
        store.writeText(kItems + QStringLiteral("\\1"), QStringLiteral("Item"), QStringLiteral("1"));
    }
    // A new store on the same file shows only what was committed.
    SettingsStore reopened(env.storePath());
    EXPECT_EQ(reopened.readText(kPref, QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(reopened.readText(kPref, QStringLiteral("B"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(reopened.readText(kPref, QStringLiteral("C")), QStringLiteral("3"));
    EXPECT_FALSE(reopened.keyExists(kItems));
}

TEST_F(SettingsStoreTest, FileAndFolderArePrivateAndDataSurvivesReopening)
{
    store.writeNumber(kPref, QStringLiteral("N"), 5);
    // The file is owner read/write and its folder owner-only; the WAL file, when present, also
    // gets 0600.
    EXPECT_EQ(modeOf(env.storePath()), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(env.storePath()).absolutePath()), 0700u);
    if (QFileInfo::exists(env.storePath() + QStringLiteral("-wal"))) {
        EXPECT_EQ(modeOf(env.storePath() + QStringLiteral("-wal")), 0600u);
    }
    SettingsStore second(env.storePath());
    EXPECT_EQ(second.readNumber(kPref, QStringLiteral("N")), 5u);
    EXPECT_EQ(second.path(), env.storePath());
}

TEST(SettingsStoreFile, WiderModeOfAnExistingFileIsNarrowedAndWalIsUsed)
{
    test::TempEnvironment env;
    QDir().mkpath(QFileInfo(env.storePath()).absolutePath());
    {
        SettingsStore first(env.storePath());
        first.writeText(kPref, QStringLiteral("x"), QStringLiteral("y"));
    }
    // Widens the file to 0644; opening it again must narrow it back to 0600 and keep the data.
    ASSERT_EQ(::chmod(QFile::encodeName(env.storePath()).constData(), 0644), 0);
    SettingsStore store(env.storePath());
    EXPECT_EQ(modeOf(env.storePath()), 0600u);
    EXPECT_EQ(store.readText(kPref, QStringLiteral("x")), QStringLiteral("y"));

    // A separate read-only SQLite connection confirms that the file's journal mode is wal.
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(env.storePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(SettingsStoreFile, GarbageFileIsMovedAsideAndAFreshStoreStarts)
{
    test::TempEnvironment env;
    const QString dir = QFileInfo(env.storePath()).absolutePath();
    QDir().mkpath(dir);
    // 8192 bytes from a fixed formula, so the moved-aside file can be compared byte for byte.
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    {
        QFile file(env.storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }

    SettingsStore store(env.storePath());
    store.writeText(kPref, QStringLiteral("Log"), QStringLiteral("fresh"));
    EXPECT_EQ(store.readText(kPref, QStringLiteral("Log")), QStringLiteral("fresh"));

    // Exactly one file is renamed aside, as settings.db.corrupt- followed by eight digits, a dash
    // and six digits, with its bytes unchanged.
    const QStringList aside = QDir(dir).entryList({ QStringLiteral("settings.db.corrupt-*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^settings\\.db\\.corrupt-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch());
    QFile moved(QDir(dir).filePath(aside.first()));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), garbage);

    // A later open finds the fresh store written after the move, not the garbage.
    SettingsStore reopened(env.storePath());
    EXPECT_EQ(reopened.readText(kPref, QStringLiteral("Log")), QStringLiteral("fresh"));
}

TEST(SettingsStoreFile, UnusablePathFallsBackToMemory)
{
    test::TempEnvironment env;
    // A folder where the file should be: cannot be opened, must not be moved.
    const QString path = env.root() + QStringLiteral("/blocked.db");
    QDir().mkpath(path);
    SettingsStore store(path);
    store.writeText(kPref, QStringLiteral("x"), QStringLiteral("kept in memory"));
    EXPECT_EQ(store.readText(kPref, QStringLiteral("x")), QStringLiteral("kept in memory"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// After Old is deleted and New takes its id, Old must read as gone. A fresh write to Old must make
// a new key, so New gains no y.
TEST_F(SettingsStoreTest, ChangesByAnotherConnectionAreSeen)
{
    // The other connection deletes a key and makes a new one, which takes the
    // freed id: this store must not mistake the new key for the old one.
    store.writeText(QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("old"));
    EXPECT_EQ(store.readText(QStringLiteral("old"), QStringLiteral("x")), QStringLiteral("old"));
    {
        SettingsStore other(env.storePath());
        other.deleteKey(QStringLiteral("Old"));
        other.writeText(QStringLiteral("New"), QStringLiteral("x"), QStringLiteral("new"));
    }
    EXPECT_EQ(
        store.readText(QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_FALSE(store.keyExists(QStringLiteral("Old")));
    store.writeText(QStringLiteral("Old"), QStringLiteral("y"), QStringLiteral("again"));
    EXPECT_EQ(
        store.readText(QStringLiteral("New"), QStringLiteral("y"), QStringLiteral("none")), QStringLiteral("none"));
    // Beside the browser settings every new store starts with.
    EXPECT_EQ(store.subkeys(QString()),
        (QStringList { QStringLiteral("New"), QStringLiteral("Old"), QStringLiteral("Software") }));
}

// If the store remembered the id of the rolled-back A\B, C could take that id and the later A\B
// write would land in C. The checks show y only under A\B.
TEST_F(SettingsStoreTest, KeysMadeInARolledBackTransactionAreForgotten)
{
    {
        SettingsStore::Transaction dropped(store);
        store.writeText(QStringLiteral("A\\B"), QStringLiteral("x"), QStringLiteral("1"));
    }
    store.writeText(QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("2"));
    store.writeText(QStringLiteral("A\\B"), QStringLiteral("y"), QStringLiteral("3"));
    EXPECT_EQ(store.readText(QStringLiteral("A\\B"), QStringLiteral("y")), QStringLiteral("3"));
    EXPECT_EQ(store.readText(QStringLiteral("C"), QStringLiteral("y"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(store.subkeys(QStringLiteral("A")), QStringList { QStringLiteral("B") });
}

namespace {

// The whole contents of path, or empty when it cannot be opened.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// For each case a writable store is filled first, then the file, the folder or both are made
// read-only. Opening must report Permission denied and keep no moved-aside copy. It must still
// read the old data and quietly ignore writes and deletes, leaving the file byte for byte the
// same.
TEST(SettingsStoreFile, AStoreThatCannotBeWrittenIsStillReadAndToldAsSuch)
{
    struct Case {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
    };
    const Case cases[] = {
        { "read-only file", 0400, 0700 },
        { "read-only folder", 0600, 0500 },
        { "both read-only", 0400, 0500 },
    };
    for (const Case& c : cases) {
        test::TempEnvironment env;
        const QString folder = QFileInfo(env.storePath()).absolutePath();
        {
            SettingsStore first(env.storePath());
            first.writeText(kPref, QStringLiteral("Log"), QStringLiteral("kept"));
            first.writeText(kItems + QStringLiteral("\\4711"), QStringLiteral("Title"), QStringLiteral("Vase"));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(env.storePath()).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QByteArray before = contentOf(env.storePath());
        {
            test::FileModesHonoured honoured;
            SettingsStore store(env.storePath());
            EXPECT_FALSE(store.canSaveChanges()) << c.what;
            EXPECT_EQ(store.cannotSaveReason(), QStringLiteral("Permission denied")) << c.what;
            EXPECT_TRUE(store.keptCopyPath().isEmpty()) << c.what;
            EXPECT_EQ(store.readText(kPref, QStringLiteral("Log")), QStringLiteral("kept")) << c.what;
            EXPECT_EQ(store.subkeys(kItems), QStringList { QStringLiteral("4711") }) << c.what;
            // Writes are refused quietly, and nothing reaches the file.
            store.writeText(kPref, QStringLiteral("Log"), QStringLiteral("changed"));
            store.deleteKey(kItems + QStringLiteral("\\4711"));
            EXPECT_EQ(store.readText(kPref, QStringLiteral("Log")), QStringLiteral("kept")) << c.what;
            EXPECT_EQ(store.subkeys(kItems), QStringList { QStringLiteral("4711") }) << c.what;
        }
        EXPECT_EQ(contentOf(env.storePath()), before) << c.what;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

// A fresh store can save, with no reason and no kept copy. After the file is overwritten with 4096
// 'x' bytes, opening moves it aside, names the kept copy as the store path plus .corrupt-, and
// works on in a new file.
TEST(SettingsStoreFile, AWritableStoreSaysSoAndAMovedAsideOneNamesTheKeptCopy)
{
    test::TempEnvironment env;
    {
        SettingsStore fresh(env.storePath());
        EXPECT_TRUE(fresh.canSaveChanges());
        EXPECT_TRUE(fresh.cannotSaveReason().isEmpty());
        EXPECT_TRUE(fresh.keptCopyPath().isEmpty());
    }
    ASSERT_FALSE(test::writeFile(env.storePath(), QByteArray(4096, 'x')).isEmpty());
    SettingsStore store(env.storePath());
    EXPECT_TRUE(store.canSaveChanges());
    ASSERT_FALSE(store.keptCopyPath().isEmpty());
    EXPECT_TRUE(store.keptCopyPath().startsWith(env.storePath() + QStringLiteral(".corrupt-")));
    EXPECT_EQ(contentOf(store.keptCopyPath()), QByteArray(4096, 'x'));
}

// With the folder read-only, the unreadable file can be neither moved aside nor replaced. The
// store says why, works in memory for this run, and leaves the file's bytes untouched.
TEST(SettingsStoreFile, AnUnreadableFileThatCannotBeMovedAsideIsToldToo)
{
    test::TempEnvironment env;
    const QString folder = QFileInfo(env.storePath()).absolutePath();
    QDir().mkpath(folder);
    ASSERT_FALSE(test::writeFile(env.storePath(), QByteArray(4096, 'x')).isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    {
        test::FileModesHonoured honoured;
        SettingsStore store(env.storePath());
        EXPECT_FALSE(store.canSaveChanges());
        EXPECT_TRUE(store.keptCopyPath().isEmpty());
        EXPECT_EQ(store.cannotSaveReason(),
            QStringLiteral("it is not a readable settings file and could not be moved aside: Permission denied"));
        // It works on in memory for this run.
        store.writeText(kPref, QStringLiteral("x"), QStringLiteral("in memory"));
        EXPECT_EQ(store.readText(kPref, QStringLiteral("x")), QStringLiteral("in memory"));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_EQ(contentOf(env.storePath()), QByteArray(4096, 'x'));
}
