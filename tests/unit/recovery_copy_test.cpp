// The copy of the watch list kept beside the store when the store would not
// take it: written whole and private, read back as a load reads rows, and
// anything that is not a whole copy refused without touching it.
#include "support/FileModes.h"
#include "watchlist/RecoveryCopy.h"
#include "watchlist/WatchRow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillet;

namespace {

// Builds a row the way the watch list adds one, then sets the cells that are stored. Bids,
// HighBidder and UpdateState are filled too, so the read-back can show which cells survive and
// which are rebuilt.
WatchRow row(const char* item, const char* title, const char* mybid, const char* endtime, const char* group)
{
    WatchRow r = WatchRow::added(QString::fromUtf8(item), QString::fromUtf8(title), QStringLiteral("US $4.10"));
    r[Column::MyMaxBid] = QString::fromUtf8(mybid);
    r[Column::EndTime] = QString::fromUtf8(endtime);
    r[Column::Group] = QString::fromUtf8(group);
    r[Column::Bids] = QStringLiteral("3");
    r[Column::HighBidder] = QStringLiteral("carl"); // not kept
    r[Column::UpdateState] = QStringLiteral("R");
    return r;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns true only when the whole buffer was written; Truncate drops any earlier content first.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every read gets this fixed US English locale, so the read-back does not depend on the machine's
// locale.
const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

} // namespace

// The copy's path is the store's path with ".unsaved-list" appended, in the same folder.
TEST(RecoveryCopy, LiesBesideTheStore)
{
    EXPECT_EQ(RecoveryCopy::pathBeside(QStringLiteral("/home/anna/.config/Oltrane/settings.db")),
        QStringLiteral("/home/anna/.config/Oltrane/settings.db.unsaved-list"));
}

TEST(RecoveryCopy, KeepsTheStoredCellsOfEveryRowPrivately)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.db.unsaved-list"));
    // The rows carry quotes, backslashes, non-ASCII text, a blank inside an item number, and empty
    // titles and groups; all of these must survive the round trip.
    const QList<WatchRow> rows = { row("4101", "Blue \"Vase\" \\ 1", "S: 15", "Jan-20-07 18:30:00 PST", "Vases"),
        row("12a b", "Ünïcode ★", "W: 0", "?", ""), row("4103", "", "E: 7.50", "(Info not found)", "") };
    QString reason;
    // If the write fails, the reason it filled in is printed with the assertion.
    ASSERT_TRUE(RecoveryCopy::write(path, rows, &reason)) << qPrintable(reason);

    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The copy is created with mode 0600, readable and writable by its owner only, and the folder
    // must then hold that one file and nothing else.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("settings.db.unsaved-list") })
        << "no temporary file is left";

    const RecoveryCopy::Contents back = RecoveryCopy::read(path, kLocale);
    ASSERT_EQ(back.kind, RecoveryCopy::Contents::Kind::Rows) << qPrintable(back.reason);
    ASSERT_EQ(back.rows.size(), 3);
    EXPECT_EQ(back.rows[0][Column::Item], QStringLiteral("4101"));
    EXPECT_EQ(back.rows[0][Column::Title], QStringLiteral("Blue \"Vase\" \\ 1"));
    EXPECT_EQ(back.rows[0][Column::Bids], QStringLiteral("3"));
    EXPECT_EQ(back.rows[0][Column::Price], QStringLiteral("US $4.10"));
    EXPECT_EQ(back.rows[0][Column::MyMaxBid], QStringLiteral("S: 15"));
    EXPECT_EQ(back.rows[0][Column::EndTime], QStringLiteral("Jan-20-07 18:30:00 PST"));
    EXPECT_EQ(back.rows[0][Column::Group], QStringLiteral("Vases"));
    // As a load makes them: unread, the rest rebuilt.
    EXPECT_EQ(back.rows[0][Column::UpdateState], QStringLiteral("P"));
    EXPECT_EQ(back.rows[0][Column::HighBidder], QStringLiteral("?"));
    EXPECT_EQ(back.rows[1][Column::Item], QStringLiteral("12a b"));
    EXPECT_EQ(back.rows[1][Column::Title], QStringLiteral("Ünïcode ★"));
    // For an end time of "?", DateOrder is rebuilt as 20000101120000.
    EXPECT_EQ(back.rows[1][Column::DateOrder], QStringLiteral("20000101120000"));
    EXPECT_EQ(back.rows[2][Column::MyMaxBid], QStringLiteral("E: 7.50"));
    // An empty title stays empty instead of being replaced.
    EXPECT_EQ(back.rows[2][Column::Title], QString());

    // A newer copy replaces it whole.
    ASSERT_TRUE(RecoveryCopy::write(path, { rows[1] }));
    // The second write holds only one row, so a single row read back shows the file was replaced,
    // not added to.
    const RecoveryCopy::Contents newer = RecoveryCopy::read(path, kLocale);
    ASSERT_EQ(newer.rows.size(), 1);
    EXPECT_EQ(newer.rows[0][Column::Item], QStringLiteral("12a b"));
}

// A path with no file reads as the Missing kind, which is different from Unreadable.
TEST(RecoveryCopy, NoCopyReadsAsMissing)
{
    QTemporaryDir dir;
    EXPECT_EQ(RecoveryCopy::read(dir.filePath(QStringLiteral("none"))).kind, RecoveryCopy::Contents::Kind::Missing);
}

TEST(RecoveryCopy, WhatIsNotAWholeCopyIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good"));
    // Every bad case below is made from this good copy's bytes, so each one differs from a valid
    // file in a single respect.
    ASSERT_TRUE(RecoveryCopy::write(
        good, { row("4101", "Vase", "S: 15", "?", ""), row("4102", "Lamp", "W: 0", "?", "Lamps") }));
    const QByteArray whole = contentOf(good);
    // More than 100 bytes makes sure the 20-byte cut and the half-size cut fall at different
    // places inside the content.
    ASSERT_GT(whole.size(), 100);

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "garbage", QByteArray(300, '\x9c') },
        { "cut in the header", whole.left(20) },
        { "cut in a row", whole.left(whole.size() / 2) },
        { "cut before its last brace", whole.left(whole.lastIndexOf('}')) },
        { "another JSON", QByteArrayLiteral("{\"rows\": []}") },
        { "a row dropped",
            QByteArray(whole).replace(whole.indexOf("{", whole.indexOf("\"rows\"")),
                whole.indexOf("}", whole.indexOf("\"rows\"")) + 2 - whole.indexOf("{", whole.indexOf("\"rows\"")),
                QByteArray()) },
        { "a value missing", QByteArray(whole).replace("\"Item\": \"4102\",", "") },
        { "a value not text", QByteArray(whole).replace("\"Title\": \"Lamp\"", "\"Title\": 7") },
        { "newer version", QByteArray(whole).replace("\"version\": 1", "\"version\": 2") },
    };
    // Every case must read as Unreadable, with no rows and a stated reason. The bytes on disk must
    // still be exactly what was written, so reading neither repairs nor removes a bad copy.
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(path, c.bytes)) << c.name;
        const RecoveryCopy::Contents read = RecoveryCopy::read(path, kLocale);
        EXPECT_EQ(read.kind, RecoveryCopy::Contents::Kind::Unreadable) << c.name;
        EXPECT_TRUE(read.rows.isEmpty()) << c.name;
        EXPECT_FALSE(read.reason.isEmpty()) << c.name;
        EXPECT_EQ(contentOf(path), c.bytes) << c.name;
    }
    // The bad cases were written under their own names, so the good copy still reads both of its
    // rows.
    EXPECT_EQ(RecoveryCopy::read(good, kLocale).rows.size(), 2) << "the good copy itself reads";
}

// After a failed write, the older copy stays byte for byte as it was, and the reason is the
// system's error text.
TEST(RecoveryCopy, AFailedWriteLeavesTheOlderCopyAndSaysWhy)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/settings.db.unsaved-list");
    ASSERT_TRUE(RecoveryCopy::write(path, { row("4101", "Vase", "S: 15", "?", "") }));
    const QByteArray before = contentOf(path);
    // Mode 0500 takes write permission away from the folder, so no new file can be made in it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    {
        // The FileModesHonoured scope covers only the write that is expected to fail; the folder
        // gets 0700 back right after the scope ends.
        test::FileModesHonoured honoured;
        QString reason;
        EXPECT_FALSE(RecoveryCopy::write(path, { row("4102", "Lamp", "W: 0", "?", "") }, &reason));
        EXPECT_EQ(reason, QStringLiteral("Permission denied"));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_EQ(contentOf(path), before);
    QString reason;
    // A path whose folder does not exist fails with the system's "No such file or directory", even
    // for an empty list of rows.
    EXPECT_FALSE(RecoveryCopy::write(dir.filePath(QStringLiteral("no/such/folder/copy")), {}, &reason));
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
}
