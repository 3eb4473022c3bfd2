#include "store/SettingsStore.h"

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

const QString kPref = QStringLiteral("Software\\Oltrane\\Oltrane\\Pref");
const QString kItems = QStringLiteral("Software\\Oltrane\\Oltrane\\Items");

mode_t modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    test::TempEnvironment env;
    SettingsStore store { env.storePath() };
};

} // namespace

TEST_F(SettingsStoreTest, MissingKeysAndValuesGiveTheDefault)
{
    EXPECT_EQ(store.regreadtext(QStringLiteral("A\\B"), QStringLiteral("x")), QString());
    EXPECT_EQ(
        store.regreadtext(QStringLiteral("A\\B"), QStringLiteral("x"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(store.regreadnumber(QStringLiteral("A\\B"), QStringLiteral("x"), 7u), 7u);
    // Reading never creates anything.
    EXPECT_FALSE(store.regkeyexists(QStringLiteral("A")));
    EXPECT_TRUE(store.regsubkeys(QStringLiteral("A")).isEmpty());
}

TEST_F(SettingsStoreTest, WritesCreateParentsAndNamesIgnoreCase)
{
    store.regwritetext(kPref, QStringLiteral("Min"), QStringLiteral("2"));
    store.regwritenumber(QStringLiteral("Software\\Other"), QStringLiteral("N"), 0xFFFFFFFFu);

    EXPECT_TRUE(store.regkeyexists(QStringLiteral("Software\\Oltrane\\Oltrane")));
    EXPECT_EQ(store.regreadtext(QStringLiteral("SOFTWARE\\oltrane\\OLTRANE\\pref"), QStringLiteral("mIN")),
        QStringLiteral("2"));
    EXPECT_EQ(store.regreadnumber(QStringLiteral("software\\other"), QStringLiteral("n")), 0xFFFFFFFFu);
    // Stray separators name the same key.
    EXPECT_EQ(store.regreadtext(QStringLiteral("\\Software\\\\Oltrane\\Oltrane\\Pref\\"), QStringLiteral("Min")),
        QStringLiteral("2"));

    // Another letter case replaces the value and reuses the key; it adds neither.
    store.regwritetext(QStringLiteral("software\\OLTRANE\\oltrane\\PREF"), QStringLiteral("MIN"), QStringLiteral("3"));
    EXPECT_EQ(store.regsubkeys(QStringLiteral("Software\\Oltrane")), QStringList { QStringLiteral("Oltrane") });
    const auto values = store.regvalues(kPref);
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].text, QStringLiteral("3"));
}

TEST_F(SettingsStoreTest, WrongKindReadsAsMissingAndExpandableTextStaysUnexpanded)
{
    store.regwritenumber(kPref, QStringLiteral("Num"), 42);
    store.regwritetext(kPref, QStringLiteral("Txt"), QStringLiteral("42"));
    store.regwriteexpandtext(kPref, QStringLiteral("Exp"), QStringLiteral("%HOME%\\x"));

    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("Num"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(store.regreadnumber(kPref, QStringLiteral("Txt"), 9), 9u);
    EXPECT_EQ(store.regreadnumber(kPref, QStringLiteral("Num"), 9), 42u);
    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("Exp")), QStringLiteral("%HOME%\\x"));

    // A later write changes the kind as well as the content.
    store.regwritetext(kPref, QStringLiteral("Num"), QStringLiteral("now text"));
    EXPECT_EQ(store.regreadnumber(kPref, QStringLiteral("Num"), 9), 9u);
    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("Num")), QStringLiteral("now text"));
}

TEST_F(SettingsStoreTest, TextWithNulIsStoredWholeAndReadUpToTheNul)
{
    const QString withNul = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def");
    store.regwritetext(kPref, QStringLiteral("Cut"), withNul);
    store.regwritetext(kPref, QStringLiteral("Empty"), QString());

    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("Cut")), QStringLiteral("abc"));
    // An empty value exists: it is not the default.
    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("Empty"), QStringLiteral("d")), QString());
    const auto values = store.regvalues(kPref);
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].text, withNul); // "Cut" sorts first
    EXPECT_EQ(values[0].text.size(), 7);
}

TEST_F(SettingsStoreTest, SubkeysComeInCaseInsensitiveOrderAndDeleteRefusesParents)
{
    for (const char* item : { "b20", "A10", "a2", "C1" })
        store.regwritetext(
            kItems + QLatin1Char('\\') + QLatin1String(item), QStringLiteral("Item"), QLatin1String(item));
    EXPECT_EQ(store.regsubkeys(kItems),
        (QStringList { QStringLiteral("A10"), QStringLiteral("a2"), QStringLiteral("b20"), QStringLiteral("C1") }));
    EXPECT_EQ(lastindex(store.regsubkeys(kItems)), 3);
    EXPECT_EQ(lastindex(store.regsubkeys(kItems + QStringLiteral("\\a2"))), -1);

    store.regdeletekey(kItems); // still has subkeys
    store.regdeletekey(kItems + QStringLiteral("\\missing"));
    store.regdeletekey(QString()); // the root is never deleted
    EXPECT_EQ(store.regsubkeys(kItems).size(), 4);

    for (const QString& item : store.regsubkeys(kItems))
        store.regdeletekey(kItems + QLatin1Char('\\') + item.toUpper());
    EXPECT_TRUE(store.regsubkeys(kItems).isEmpty());
    // Deleting a key takes its values with it.
    store.regwritetext(kItems + QStringLiteral("\\a2"), QStringLiteral("Other"), QStringLiteral("x"));
    EXPECT_EQ(store.regreadtext(kItems + QStringLiteral("\\a2"), QStringLiteral("Item")), QString());
    store.regdeletekey(kItems + QStringLiteral("\\a2"));
    store.regdeletekey(kItems);
    EXPECT_FALSE(store.regkeyexists(kItems));
    EXPECT_TRUE(store.regkeyexists(QStringLiteral("Software\\Oltrane\\Oltrane")));
}

TEST_F(SettingsStoreTest, KeyNamesAreLimitedTo255Characters)
{
    store.regwritetext(QString(255, QLatin1Char('k')), QStringLiteral("v"), QStringLiteral("ok"));
    store.regwritetext(QString(256, QLatin1Char('k')), QStringLiteral("v"), QStringLiteral("no"));
    EXPECT_EQ(store.regreadtext(QString(255, QLatin1Char('k')), QStringLiteral("v")), QStringLiteral("ok"));
    EXPECT_FALSE(store.regkeyexists(QString(256, QLatin1Char('k'))));
}

TEST_F(SettingsStoreTest, TransactionsCommitRollBackAndNest)
{
    {
        SettingsStore::Transaction outer(store);
        store.regwritetext(kPref, QStringLiteral("A"), QStringLiteral("1"));
        {
            SettingsStore::Transaction inner(store);
            store.regwritetext(kPref, QStringLiteral("B"), QStringLiteral("2"));
            // dropped without commit: only B goes
        }
        {
            SettingsStore::Transaction inner(store);
            store.regwritetext(kPref, QStringLiteral("C"), QStringLiteral("3"));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(outer.commit());
        EXPECT_FALSE(outer.commit());
    }
    {
        SettingsStore::Transaction dropped(store);
        store.regwritetext(kPref, QStringLiteral("A"), QStringLiteral("changed"));
        store.regwritetext(kItems + QStringLiteral("\\1"), QStringLiteral("Item"), QStringLiteral("1"));
    }
    SettingsStore reopened(env.storePath());
    EXPECT_EQ(reopened.regreadtext(kPref, QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(reopened.regreadtext(kPref, QStringLiteral("B"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(reopened.regreadtext(kPref, QStringLiteral("C")), QStringLiteral("3"));
    EXPECT_FALSE(reopened.regkeyexists(kItems));
}

TEST_F(SettingsStoreTest, FileAndFolderArePrivateAndDataSurvivesReopening)
{
    store.regwritenumber(kPref, QStringLiteral("N"), 5);
    EXPECT_EQ(modeOf(env.storePath()), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(env.storePath()).absolutePath()), 0700u);
    if (QFileInfo::exists(env.storePath() + QStringLiteral("-wal"))) {
        EXPECT_EQ(modeOf(env.storePath() + QStringLiteral("-wal")), 0600u);
    }
    SettingsStore second(env.storePath());
    EXPECT_EQ(second.regreadnumber(kPref, QStringLiteral("N")), 5u);
    EXPECT_EQ(second.path(), env.storePath());
}

TEST(SettingsStoreFile, WiderModeOfAnExistingFileIsNarrowedAndWalIsUsed)
{
    test::TempEnvironment env;
    QDir().mkpath(QFileInfo(env.storePath()).absolutePath());
    {
        SettingsStore first(env.storePath());
        first.regwritetext(kPref, QStringLiteral("x"), QStringLiteral("y"));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(env.storePath()).constData(), 0644), 0);
    SettingsStore store(env.storePath());
    EXPECT_EQ(modeOf(env.storePath()), 0600u);
    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("x")), QStringLiteral("y"));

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
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    {
        QFile file(env.storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }

    SettingsStore store(env.storePath());
    store.regwritetext(kPref, QStringLiteral("Log"), QStringLiteral("fresh"));
    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("Log")), QStringLiteral("fresh"));

    const QStringList aside = QDir(dir).entryList({ QStringLiteral("settings.db.corrupt-*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^settings\\.db\\.corrupt-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch());
    QFile moved(QDir(dir).filePath(aside.first()));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), garbage);

    SettingsStore reopened(env.storePath());
    EXPECT_EQ(reopened.regreadtext(kPref, QStringLiteral("Log")), QStringLiteral("fresh"));
}

TEST(SettingsStoreFile, UnusablePathFallsBackToMemory)
{
    test::TempEnvironment env;
    // A folder where the file should be: cannot be opened, must not be moved.
    const QString path = env.root() + QStringLiteral("/blocked.db");
    QDir().mkpath(path);
    SettingsStore store(path);
    store.regwritetext(kPref, QStringLiteral("x"), QStringLiteral("kept in memory"));
    EXPECT_EQ(store.regreadtext(kPref, QStringLiteral("x")), QStringLiteral("kept in memory"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(SettingsStoreTest, ChangesByAnotherConnectionAreSeen)
{
    // The other connection deletes a key and makes a new one, which takes the
    // freed id: this store must not mistake the new key for the old one.
    store.regwritetext(QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("old"));
    EXPECT_EQ(store.regreadtext(QStringLiteral("old"), QStringLiteral("x")), QStringLiteral("old"));
    {
        SettingsStore other(env.storePath());
        other.regdeletekey(QStringLiteral("Old"));
        other.regwritetext(QStringLiteral("New"), QStringLiteral("x"), QStringLiteral("new"));
    }
    EXPECT_EQ(
        store.regreadtext(QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_FALSE(store.regkeyexists(QStringLiteral("Old")));
    store.regwritetext(QStringLiteral("Old"), QStringLiteral("y"), QStringLiteral("again"));
    EXPECT_EQ(
        store.regreadtext(QStringLiteral("New"), QStringLiteral("y"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(store.regsubkeys(QString()), (QStringList { QStringLiteral("New"), QStringLiteral("Old") }));
}

TEST_F(SettingsStoreTest, KeysMadeInARolledBackTransactionAreForgotten)
{
    {
        SettingsStore::Transaction dropped(store);
        store.regwritetext(QStringLiteral("A\\B"), QStringLiteral("x"), QStringLiteral("1"));
    }
    store.regwritetext(QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("2"));
    store.regwritetext(QStringLiteral("A\\B"), QStringLiteral("y"), QStringLiteral("3"));
    EXPECT_EQ(store.regreadtext(QStringLiteral("A\\B"), QStringLiteral("y")), QStringLiteral("3"));
    EXPECT_EQ(
        store.regreadtext(QStringLiteral("C"), QStringLiteral("y"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(store.regsubkeys(QStringLiteral("A")), QStringList { QStringLiteral("B") });
}
