/*
 * Checks that storeNotices gives no message for a writable store and exactly one message in two
 * failure cases: a store whose folder cannot be written, and a settings file that could not be
 * read and was moved aside. Each test builds a store inside a TempEnvironment and compares the
 * whole notice text, with the store path filled in. The unwritable case first opens and closes a
 * store while the folder is still writable. It then takes write permission from the folder, opens
 * the store again, and gives the permission back before asserting.
 */
#include "store/StoreNotices.h"

#include "store/SettingsStore.h"
#include "support/FileModes.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillet;

TEST(StoreNotices, AWritableStoreGivesNone)
{
    test::TempEnvironment env;
    SettingsStore store(env.storePath());
    EXPECT_TRUE(storeNotices(store).isEmpty());
}

TEST(StoreNotices, AStoreThatCannotBeWrittenIsToldWithItsPathAndWhy)
{
    test::TempEnvironment env;
    const QString folder = QFileInfo(env.storePath()).absolutePath();
    {
        // This first store is opened and closed while the folder can still be written, so the
        // later open finds what it left there.
        SettingsStore first(env.storePath());
    }
    // Mode 0500 leaves the owner read and search permission on the folder but no write.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    QStringList notices;
    {
        // The second store is opened and its notices read only while this object is alive.
        test::FileModesHonoured honoured;
        SettingsStore store(env.storePath());
        notices = storeNotices(store);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // The folder mode was restored above before any ASSERT, because a failing ASSERT returns from
    // the test at once.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first(),
        QStringLiteral("Changes cannot be saved: the settings file\n%1\ncannot be written (Permission denied).\n"
                       "Items you add and settings you change in this run are lost when the program ends. Make the "
                       "file and its folder writable, then start the program again.")
            .arg(env.storePath()));
}

TEST(StoreNotices, AFileMovedAsideIsToldWithTheKeptCopy)
{
    test::TempEnvironment env;
    QDir().mkpath(QFileInfo(env.storePath()).absolutePath());
    // 2048 'z' bytes cannot be read as a settings file, so opening the store starts a new file and
    // sets keptCopyPath to where the old one went.
    ASSERT_FALSE(test::writeFile(env.storePath(), QByteArray(2048, 'z')).isEmpty());
    SettingsStore store(env.storePath());
    const QStringList notices = storeNotices(store);
    ASSERT_EQ(notices.size(), 1);
    ASSERT_FALSE(store.keptCopyPath().isEmpty());
    EXPECT_EQ(notices.first(),
        QStringLiteral("The settings file\n%1\ncould not be read, so a new one was started. The old file was moved "
                       "aside and kept as\n%2\nThe watch list and settings it held are not in the new file.")
            .arg(env.storePath(), store.keptCopyPath()));
}
