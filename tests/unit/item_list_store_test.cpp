/*
 * Tests how the watch list is kept on disk: ItemStoreMirror saves a WatchListModel into a
 * SettingsStore file and loads it back, while addItem and removeSelected save through a ListSaver
 * that calls the fixture's mirror. Round trips are compared with stored(), which takes only the
 * six cells that are saved. WriteLog puts SQLite triggers into the file so a test can see exactly
 * which values a save wrote and which keys it deleted. Other tests hold the write lock from a
 * second connection, fill a small tmpfs, or kill a child process mid-save, and check that the file
 * still holds one whole list.
 */
#include "common/Clock.h"
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "store/SqliteDatabase.h"
#include "support/TempEnvironment.h"
#include "watchlist/AddItem.h"
#include "watchlist/ItemListStore.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/ListSaver.h"
#include "watchlist/RemoveItem.h"
#include "watchlist/WatchListModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/mount.h>

using namespace quillet;

namespace {

// The stored cells of each row, by item number.
using StoredList = std::map<QString, QStringList>;

// Maps each item number to its Title, Bids, Price, MyMaxBid, EndTime and Group cells, the ones a
// save keeps. The other columns are rebuilt on load, so they are left out of comparisons, and the
// map's key order makes a sort of the model invisible here.
StoredList stored(const WatchListModel& model)
{
    StoredList list;
    for (const WatchRow& r : model.rows())
        list[r.item()] = { r[Column::Title], r[Column::Bids], r[Column::Price], r[Column::MyMaxBid], r[Column::EndTime],
            r[Column::Group] };
    return list;
}

// Sets the stored cells, and also gives Ends, UpdateState, Colour and HighBidder values other than
// the ones a load produces, so a test can see that a load resets them.
WatchRow storedRow(const QString& item, const QString& title, const QString& mybid, const QString& endtime)
{
    WatchRow row = WatchRow::added(item, title, QStringLiteral("US $1.00"));
    row[Column::Bids] = QStringLiteral("3");
    row[Column::MyMaxBid] = mybid;
    row[Column::EndTime] = endtime;
    row[Column::Ends] = QStringLiteral("1h 2m");
    row[Column::UpdateState] = QStringLiteral("R");
    row[Column::Colour] = QString::number(RowColours::kRed);
    row[Column::HighBidder] = QStringLiteral("bob");
    return row;
}

// Makes count rows numbered first to first+count-1. For example, bigList("B", 501, 1000) gives
// items 501 to 1500, which share items 501 to 1000 with bigList("A", 1, 1000) but differ in title
// and max bid.
QList<WatchRow> bigList(const QString& tag, int first, int count)
{
    QList<WatchRow> rows;
    for (int i = first; i < first + count; ++i)
        rows.append(
            storedRow(QString::number(i), tag + QString::number(i), QStringLiteral("S: ") + tag, QStringLiteral("?")));
    return rows;
}

// What reaches the file: "<key> <value>" for each value written and "-<key>"
// for each key deleted, logged by triggers the test adds to the file itself.
class WriteLog {
public:
    explicit WriteLog(const QString& path)
    {
        // Opened read-write without create, so the store file must already exist; each test builds
        // the log only after a first save. The CREATE statements expect the store's vals and keys
        // tables, and exec's EXPECT reports it if they are absent.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        exec("CREATE TABLE written(what TEXT);"
             "CREATE TRIGGER log_insert AFTER INSERT ON vals BEGIN INSERT INTO written "
             "VALUES((SELECT name FROM keys WHERE id = NEW.key) || ' ' || NEW.name); END;"
             "CREATE TRIGGER log_update AFTER UPDATE ON vals BEGIN INSERT INTO written "
             "VALUES((SELECT name FROM keys WHERE id = NEW.key) || ' ' || NEW.name); END;"
             "CREATE TRIGGER log_delete AFTER DELETE ON keys BEGIN INSERT INTO written VALUES('-' || OLD.name); END;");
    }
    ~WriteLog() { sqlite3_close(m_db); }

    // The writes since the last call, sorted.
    QStringList take()
    {
        QStringList writes;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT what FROM written", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            writes.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
        sqlite3_finalize(stmt);
        // Emptying the table makes each call report only what happened since the previous call.
        exec("DELETE FROM written");
        // Sorted, so the expected lists do not depend on the order in which a save writes its
        // rows.
        writes.sort();
        return writes;
    }

private:
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    sqlite3* m_db = nullptr;
};

class ItemListStoreTest : public ::testing::Test {
protected:
    QString path() const { return env.root() + QStringLiteral("/settings.db"); }
    // What a fresh start of the program would load from the file.
    StoredList reloaded(const QLocale& locale = QLocale()) const
    {
        SettingsStore again(path());
        WatchListModel fresh;
        ItemStoreMirror(again).load(fresh, locale);
        return stored(fresh);
    }

    // Declared first because store's initialiser calls path(), which reads env, and members are
    // built in declaration order; store then comes before mirror, and mirror before saver.
    test::TempEnvironment env;
    // Held through a pointer so a test can reset it and close its connection before reloading.
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(path());
    // What the program keeps for the whole run; only for tests that keep the store.
    ItemStoreMirror mirror { *store };
    // Adds and removals save through the program's one path, here straight to the mirror.
    ListSaver saver { Clock::system(), { [this](QString* reason) { return mirror.save(model, reason); }, {}, {} } };
    WatchListModel model;
};

} // namespace

TEST_F(ItemListStoreTest, EmptyStoreLoadsAnEmptyList)
{
    // A row already in the model must vanish, since a load from an empty store replaces the rows
    // rather than merging into them.
    model.appendRow(WatchRow::added(QStringLiteral("1")));
    ItemStoreMirror(*store).load(model);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ItemListStoreTest, RoundTripKeepsEveryItemNumberExactly)
{
    // Numbers that a naive key name would mangle: backslashes as in the key paths used below, the
    // empty text, pairs differing only in case, percent signs, non-ASCII letters, blanks and
    // slashes, and lengths of 255 and 300.
    const QStringList numbers = { QStringLiteral("3014567890"), QStringLiteral(" 77"), QStringLiteral("12\\34"),
        QStringLiteral("\\"), QString(), QStringLiteral("ABC"), QStringLiteral("abc"), QStringLiteral("%41"),
        QStringLiteral("%"), QStringLiteral("caf\u00e9"), QStringLiteral("CAF\u00c9"), QStringLiteral("a/b c"),
        QString(255, QLatin1Char('7')), QString(300, QLatin1Char('7')), QString(90, QLatin1Char('Z')) };
    for (const QString& n : numbers)
        model.appendRow(storedRow(n, QStringLiteral("Title of ") + n, QStringLiteral("S: 12.50"), QStringLiteral("?")));
    ASSERT_TRUE(ItemStoreMirror(*store).save(model));
    // Closes the store first, so the reload reads the file through a new connection only.
    store.reset();

    EXPECT_EQ(reloaded(), stored(model));
    SettingsStore again(path());
    const QStringList keys = again.subkeys(Keys::kItems);
    // One key per number: no two numbers, such as "ABC" and "abc", share a key, and none is split
    // into nested keys.
    EXPECT_EQ(keys.size(), numbers.size());
    for (const QString& key : keys) {
        EXPECT_TRUE(again.subkeys(Keys::item(key)).isEmpty()) << qPrintable(key);
        // The stored "Item" value holds the exact text.
        EXPECT_TRUE(numbers.contains(again.readText(Keys::item(key), QStringLiteral("Item"))));
    }
    // Plain numbers keep their own text as key name.
    EXPECT_TRUE(keys.contains(QStringLiteral("3014567890")));
}

TEST_F(ItemListStoreTest, LoadRebuildsTheUnstoredCells)
{
    // The C locale fixes the cell text of the end date, so the DateOrder it gives back can be
    // written out below.
    const QLocale c(QLocale::C);
    const QDateTime end(QDate(2007, 1, 15), QTime(18, 30, 5));
    // Four kinds of EndTime: a readable date, "?", "(Info not found)" and empty, each with a
    // different bid-mode prefix.
    model.appendRow(
        storedRow(QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("W: 0"), DateText::toCellText(end, c)));
    model.appendRow(storedRow(QStringLiteral("2"), QStringLiteral("t"), QStringLiteral("E: 5"), QStringLiteral("?")));
    model.appendRow(storedRow(
        QStringLiteral("3"), QStringLiteral("t"), QStringLiteral("B: 5"), QStringLiteral("(Info not found)")));
    model.appendRow(storedRow(QStringLiteral("4"), QStringLiteral("t"), QStringLiteral("S: 5"), QString()));
    ASSERT_TRUE(ItemStoreMirror(*store).save(model));

    WatchListModel loaded;
    ItemStoreMirror(*store).load(loaded, c);
    ASSERT_EQ(loaded.rowCount(), 4);
    const QString noDate = QString::fromLatin1(DateText::kNoDateOrder);
    // Only the readable date gets a DateOrder, 20070115183005 from 2007-01-15 18:30:05; the other
    // three get kNoDateOrder.
    const QStringList dateOrders = { QStringLiteral("20070115183005"), noDate, noDate, noDate };
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(loaded.cell(i, Column::Item), QString::number(i));
        EXPECT_EQ(loaded.cell(i, Column::DateOrder), dateOrders.at(i - 1)) << i;
        // After a load each unstored cell holds its fresh value, whatever the saved row held: Ends
        // "?", UpdateState "P", Colour 16777215 and HighBidder "?".
        EXPECT_EQ(loaded.cell(i, Column::Ends), QStringLiteral("?"));
        EXPECT_EQ(loaded.cell(i, Column::UpdateState), QStringLiteral("P"));
        EXPECT_EQ(loaded.cell(i, Column::Colour), QStringLiteral("16777215"));
        EXPECT_EQ(loaded.cell(i, Column::HighBidder), QStringLiteral("?"));
        EXPECT_EQ(loaded.row(i)[Column::MyMaxBid], model.row(i)[Column::MyMaxBid]);
    }
    // Sorting by header 7 puts item 1, the only dated row, last of the four, as the check below
    // shows.
    loaded.headerClicked(7);
    EXPECT_EQ(loaded.cell(4, Column::Item), QStringLiteral("1")); // undated rows first, ascending
}

TEST_F(ItemListStoreTest, CellDatesRoundTripInEachLocale)
{
    const QList<QDateTime> ends = { QDateTime(QDate(2007, 1, 15), QTime(0, 0)),
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(1999, 2, 3), QTime(4, 5, 6)) };
    // Each locale writes dates its own way, and load must read them back in the same locale.
    for (const char* name : { "C", "de_DE" }) {
        const QLocale locale { QString::fromLatin1(name) };
        WatchListModel rows;
        // Each item number is its end's DateOrder text, so a correct reload gives a DateOrder
        // equal to the item.
        for (const QDateTime& end : ends)
            rows.appendRow(storedRow(DateText::toDateOrder(end), QStringLiteral("t"), QStringLiteral("W: 0"),
                DateText::toCellText(end, locale)));
        ASSERT_TRUE(ItemStoreMirror(*store).save(rows));
        WatchListModel loaded;
        ItemStoreMirror(*store).load(loaded, locale);
        ASSERT_EQ(loaded.rowCount(), ends.size());
        for (int i = 1; i <= loaded.rowCount(); ++i) {
            // Each item is named by its end's sort key, so DateOrder must give the name back.
            EXPECT_EQ(loaded.cell(i, Column::DateOrder), loaded.cell(i, Column::Item))
                << name << ": " << qPrintable(loaded.cell(i, Column::EndTime));
        }
        EXPECT_EQ(stored(loaded), stored(rows)) << name;
    }
}

TEST_F(ItemListStoreTest, SaveReplacesTheWholeItemsTree)
{
    // Leftovers of an older layout, nested below an item key.
    store->writeText(Keys::kItems + QStringLiteral("\\12\\34"), QStringLiteral("Title"), QStringLiteral("old"));
    store->writeText(Keys::item(QStringLiteral("99")), QStringLiteral("Title"), QStringLiteral("gone"));
    model.setRows(bigList(QStringLiteral("x"), 1, 3));
    ASSERT_TRUE(ItemStoreMirror(*store).save(model));
    EXPECT_EQ(reloaded(), stored(model));

    // The second save holds only item 2, already stored with another title, so items 1 and 3 go
    // and item 2 is overwritten.
    model.setRows(bigList(QStringLiteral("y"), 2, 1));
    ASSERT_TRUE(ItemStoreMirror(*store).save(model));
    EXPECT_EQ(reloaded(), stored(model));
}

TEST_F(ItemListStoreTest, SavingWritesOnlyTheRowsThatChanged)
{
    model.setRows(bigList(QStringLiteral("x"), 1, 40));
    ASSERT_TRUE(mirror.save(model));
    // Made after the first full save, so the log holds only the writes of later saves.
    WriteLog log(path());

    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList written;
    };
    // Unstored cells and a sort write nothing. Changed stored cells write only those values, not
    // the whole row. A removal deletes one key, and an add writes the six values of the new row.
    const Step steps[] = {
        { "nothing changed", [] {}, {} },
        { "cells that are not stored",
            [&] {
                model.setCell(5, Column::HighBidder, QStringLiteral("carl"));
                model.setCell(5, Column::Colour, QString::number(RowColours::kGreen));
            },
            {} },
        { "a refresh and a bid mode",
            [&] {
                // In this list item numbers match row numbers, so the log names items 7 and 9 for
                // rows 7 and 9.
                model.setCell(7, Column::Price, QStringLiteral("US $3.00"));
                model.setCell(7, Column::MyMaxBid, QStringLiteral("S: 9"));
                model.setCell(9, Column::Bids, QStringLiteral("12"));
            },
            { "7 Mybid", "7 Price", "9 Bids" } },
        { "a removal", [&] { ASSERT_TRUE(removeSelected(model, saver, 3)); }, { "-3" } },
        { "an add", [&] { ASSERT_TRUE(addItem(model, saver, QStringLiteral("777"))); },
            { "777 Bids", "777 Endtime", "777 Item", "777 Mybid", "777 Price", "777 Title" } },
        { "a sort", [&] { model.headerClicked(1); }, {} },
    };
    for (const Step& step : steps) {
        step.change();
        ASSERT_TRUE(mirror.save(model)) << step.what;
        EXPECT_EQ(log.take(), step.written) << step.what;
        EXPECT_EQ(reloaded(), stored(model)) << step.what;
    }
}

TEST_F(ItemListStoreTest, AGroupIsStoredOnlyWithTheRowsThatHaveOne)
{
    // A store written before groups: six values an item.
    for (const char* item : { "1", "2", "3" }) {
        const QString key = Keys::item(QString::fromLatin1(item));
        store->writeText(key, QStringLiteral("Item"), QString::fromLatin1(item));
        store->writeText(key, QStringLiteral("Title"), QStringLiteral("Lamp"));
        store->writeText(key, QStringLiteral("Bids"), QStringLiteral("3"));
        store->writeText(key, QStringLiteral("Price"), QStringLiteral("US $1.00"));
        store->writeText(key, QStringLiteral("Mybid"), QStringLiteral("S: 9"));
        store->writeText(key, QStringLiteral("Endtime"), QStringLiteral("?"));
    }
    mirror.load(model);
    ASSERT_EQ(model.rowCount(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(model.cell(i, Column::Group), QString()) << i;
    // Made after the load, which writes nothing, so the first step must log nothing.
    WriteLog log(path());

    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList written;
        int valuesOfItem2;
    };
    // valuesOfItem2 counts the values under item 2's key: 6 while untouched, 7 once a Group value
    // is written, and still 7 after the group is emptied, because taking it away writes an empty
    // Group rather than deleting it.
    const Step steps[] = {
        { "nothing changed: the older layout stays as it is", [] {}, {}, 6 },
        { "a group given", [&] { model.setCell(2, Column::Group, QStringLiteral("GPU")); }, { "2 Group" }, 7 },
        { "renamed", [&] { model.setCell(2, Column::Group, QStringLiteral("Graphics card")); }, { "2 Group" }, 7 },
        { "taken away", [&] { model.setCell(2, Column::Group, QString()); }, { "2 Group" }, 7 },
        { "an add with a group",
            [&] {
                ASSERT_TRUE(addItem(model, saver, QStringLiteral("777")));
                // The group is set after the add, so the one save after the step writes all seven
                // values, Group included.
                model.setCell(model.findRowOfItem(QStringLiteral("777")), Column::Group, QStringLiteral("Lamp"));
            },
            { "777 Bids", "777 Endtime", "777 Group", "777 Item", "777 Mybid", "777 Price", "777 Title" }, 7 },
    };
    for (const Step& step : steps) {
        step.change();
        ASSERT_TRUE(mirror.save(model)) << step.what;
        EXPECT_EQ(log.take(), step.written) << step.what;
        EXPECT_EQ(reloaded(), stored(model)) << step.what;
        EXPECT_EQ(store->valuesOf(Keys::item(QStringLiteral("2"))).size(), step.valuesOfItem2) << step.what;
    }
    // Index 5 of the stored cells is Group.
    EXPECT_EQ(reloaded().at(QStringLiteral("777")).at(5), QStringLiteral("Lamp"));
    // Item 1 never had a group, so no Group value was written for it, and the default "none" comes
    // back.
    EXPECT_EQ(store->readText(Keys::item(QStringLiteral("1")), QStringLiteral("Group"), QStringLiteral("none")),
        QStringLiteral("none"));

    // Written whole (a fresh store), a row without a group has no "Group" value.
    SettingsStore fresh(env.root() + QStringLiteral("/fresh.db"));
    ASSERT_TRUE(ItemStoreMirror(fresh).save(model));
    // Item 2's group is empty by now, so a full write to a new file leaves Group out and stores
    // six values.
    EXPECT_EQ(fresh.valuesOf(Keys::item(QStringLiteral("2"))).size(), 6);
    EXPECT_EQ(fresh.readText(Keys::item(QStringLiteral("777")), QStringLiteral("Group")), QStringLiteral("Lamp"));
}

TEST_F(ItemListStoreTest, ChangesMadeElsewhereBetweenSavesAreUndoneByTheNextSave)
{
    model.setRows(bigList(QStringLiteral("x"), 1, 3));
    ASSERT_TRUE(mirror.save(model));
    {
        // quillet-tool, say, while the program runs.
        SettingsStore elsewhere(path());
        // Another connection edits a title, adds a value, nests a key below an item, adds an
        // unknown item, puts a value on the items key itself and deletes an item.
        elsewhere.writeText(Keys::item(QStringLiteral("2")), QStringLiteral("Title"), QStringLiteral("edited"));
        elsewhere.writeText(Keys::item(QStringLiteral("2")), QStringLiteral("Note"), QStringLiteral("extra value"));
        elsewhere.writeText(Keys::item(QStringLiteral("3")) + QStringLiteral("\\below"), QStringLiteral("x"), {});
        elsewhere.writeText(Keys::item(QStringLiteral("99")), QStringLiteral("Title"), QStringLiteral("new"));
        elsewhere.writeText(Keys::kItems, QStringLiteral("OnTheListKey"), QStringLiteral("x"));
        elsewhere.deleteKey(Keys::item(QStringLiteral("1")));
    }
    // The model has not changed since the last save, yet the save must still notice these changes
    // and restore exactly the model's list.
    ASSERT_TRUE(mirror.save(model));
    EXPECT_EQ(reloaded(), stored(model));
    EXPECT_EQ(store->subkeys(Keys::kItems), QStringList({ "1", "2", "3" }));
    EXPECT_TRUE(store->valuesOf(Keys::kItems).isEmpty());
    for (const QString& key : store->subkeys(Keys::kItems)) {
        EXPECT_EQ(store->valuesOf(Keys::item(key)).size(), 6) << qPrintable(key);
        EXPECT_TRUE(store->subkeys(Keys::item(key)).isEmpty()) << qPrintable(key);
    }
}

// Another connection holds the write lock: the save says why it failed and
// the store keeps its old list; once the lock goes the same save lands.
TEST_F(ItemListStoreTest, ASaveTheStoreRefusesGivesTheReasonAndChangesNothing)
{
    model.setRows(
        { storedRow(QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("S: 10"), QStringLiteral("?")) });
    ASSERT_TRUE(mirror.save(model));
    // A second raw connection: BEGIN IMMEDIATE takes the write lock and keeps it until the COMMIT
    // below.
    SqliteDatabase other;
    ASSERT_EQ(other.open(path()), 0);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0);

    model.appendRow(storedRow(QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("W: 0"), QStringLiteral("?")));
    // Two changes at once, a new row and an edited cell, so a save that landed partly would show
    // in the reload.
    model.setCell(1, Column::MyMaxBid, QStringLiteral("W: 10"));
    QString reason;
    EXPECT_FALSE(mirror.save(model, &reason));
    // The reason is SQLite's own error text.
    EXPECT_EQ(reason, QStringLiteral("database is locked"));
    // The file still holds only the first save: item 1 with "S: 10".
    EXPECT_EQ(reloaded().size(), 1u);
    EXPECT_EQ(reloaded().at(QStringLiteral("1")).at(3), QStringLiteral("S: 10"));

    ASSERT_EQ(other.exec("COMMIT"), 0);
    reason.clear();
    // The same mirror and model after the failure: the retry writes both the new row and the
    // changed cell, as the full comparison shows.
    EXPECT_TRUE(mirror.save(model, &reason));
    EXPECT_EQ(reason, QString());
    EXPECT_EQ(reloaded(), stored(model));
}

// A store on a full disk (a small tmpfs the test mounts): the save says so and
// changes nothing; with room again the same save lands.
TEST(ItemListStoreFullDisk, ASaveOnAFullDiskSaysSoAndLandsWhenThereIsRoom)
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // Mounting needs privileges the test may not have; there it is skipped, not failed.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=2m,mode=0700") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    // Declared after dir, so the unmount runs before dir removes its directory, also on an early
    // return from an ASSERT; MNT_DETACH lets it go through even if a file on it is still open.
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount { mountPoint };

    const QString path = dir.filePath(QStringLiteral("settings.db"));
    WatchListModel model;
    {
        SettingsStore store(path);
        ItemStoreMirror mirror(store);
        model.setRows(
            { storedRow(QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("S: 10"), QStringLiteral("?")) });
        ASSERT_TRUE(mirror.save(model));

        // Fill what is left.
        QFile filler(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4096-byte blocks until a write or a flush falls short, which leaves the disk
        // full.
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();

        // 59 new rows with 2000-character titles, far more than the little space a full disk
        // leaves.
        for (int i = 2; i <= 60; ++i)
            model.appendRow(storedRow(
                QString::number(i), QString(2000, QLatin1Char('t')), QStringLiteral("W: 0"), QStringLiteral("?")));
        QString reason;
        EXPECT_FALSE(mirror.save(model, &reason));
        // The reason is the system's text for ENOSPC.
        EXPECT_EQ(reason, QStringLiteral("No space left on device"));

        ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("filler"))));
        reason.clear();
        EXPECT_TRUE(mirror.save(model, &reason)) << qPrintable(reason);
    }
    SettingsStore again(path);
    WatchListModel loaded;
    ItemStoreMirror(again).load(loaded);
    // The reopened file holds all 60 rows, so the retry after freeing space wrote the whole list.
    EXPECT_EQ(loaded.rowCount(), 60);
}

TEST_F(ItemListStoreTest, RemovingRowsReachesTheStore)
{
    model.setRows({ storedRow(QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("S: 10"), QStringLiteral("?")),
        storedRow(QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("W: 0"), QStringLiteral("?")),
        storedRow(QStringLiteral("3"), QStringLiteral("c"), QStringLiteral("E: 4"), QStringLiteral("?")) });
    // Row 3 gets its own colour before the removals, one of the rows' own colours the comment
    // below refers to.
    model.setCell(3, Column::Colour, QString::number(RowColours::kGreen));
    ASSERT_TRUE(ItemStoreMirror(*store).save(model));

    // Rows count from 1: with three rows, 0 and 4 are out of range and remove nothing.
    EXPECT_FALSE(removeSelected(model, saver, 0));
    EXPECT_FALSE(removeSelected(model, saver, 4));
    EXPECT_EQ(model.rowCount(), 3);

    // A removal saves through the saver, so the file changes with no explicit save.
    ASSERT_TRUE(removeSelected(model, saver, 1));
    EXPECT_EQ(reloaded(), stored(model));
    EXPECT_EQ(reloaded().count(QStringLiteral("1")), 0u);
    EXPECT_EQ(reloaded().at(QStringLiteral("3")).at(3), QStringLiteral("E: 4"));
    // Repainted in the rows' own colours, starting from the new first row.
    EXPECT_EQ(model.highlightedRow(), 1);

    // Removing row 2 and then row 1 empties the list, and the items key is left with no subkeys.
    ASSERT_TRUE(removeSelected(model, saver, 2));
    ASSERT_TRUE(removeSelected(model, saver, 1));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(store->subkeys(Keys::kItems).isEmpty());
    EXPECT_TRUE(reloaded().empty());
}

TEST_F(ItemListStoreTest, AddItemRefusesExactDuplicatesOnly)
{
    EXPECT_TRUE(addItem(model, saver, QStringLiteral("123"), QStringLiteral("?"), QStringLiteral("?")));
    const StoredList once = reloaded();
    // An exact duplicate is refused whatever title comes with it, and both the first row's title
    // and the file stay as they were.
    EXPECT_FALSE(addItem(model, saver, QStringLiteral("123"), QStringLiteral("other")));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.cell(1, Column::Title), QStringLiteral("?"));
    EXPECT_EQ(reloaded(), once);

    // A leading blank makes a different number; so does letter case.
    EXPECT_TRUE(addItem(model, saver, QStringLiteral(" 123")));
    // "12a" and "12A" are different numbers, so both are accepted.
    EXPECT_TRUE(addItem(model, saver, QStringLiteral("12a")));
    EXPECT_TRUE(addItem(model, saver, QStringLiteral("12A")));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(reloaded(), stored(model));

    const WatchRow& added = model.row(model.findRowOfItem(QStringLiteral(" 123")));
    EXPECT_EQ(added, WatchRow::added(QStringLiteral(" 123")));
    EXPECT_EQ(added[Column::MyMaxBid], QStringLiteral("W: 0"));
    EXPECT_EQ(added[Column::Title], QString()); // omitted title and price are empty
}

TEST_F(ItemListStoreTest, AddItemRefusesANumberThatIsEmptyOrOnlyWhiteSpace)
{
    // Empty text and text of only blanks, tabs or newlines is refused, and nothing reaches the
    // store.
    for (const char* blank : { "", " ", "   ", "\t", " \n " }) {
        EXPECT_FALSE(addItem(model, saver, QString::fromLatin1(blank))) << '"' << blank << '"';
        EXPECT_EQ(model.rowCount(), 0) << '"' << blank << '"';
    }
    EXPECT_TRUE(store->subkeys(Keys::kItems).isEmpty());
    // Any other text is an item number as far as the list is concerned.
    EXPECT_TRUE(addItem(model, saver, QStringLiteral("abc")));
    EXPECT_TRUE(addItem(model, saver, QStringLiteral(" 1")));
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(ItemListStoreTest, AddItemPutsTheNewRowInSortedPlace)
{
    // Items 1 and 3 sorted ascending by header 1; a list kept sorted must put the new item 2 at
    // row 2 rather than at the end.
    model.setRows(bigList(QStringLiteral("x"), 1, 1) + bigList(QStringLiteral("x"), 3, 1));
    model.headerClicked(1); // item number, ascending
    ASSERT_TRUE(addItem(model, saver, QStringLiteral("2"), QStringLiteral("found title"), QString()));
    EXPECT_TRUE(model.keepSorted());
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("2")), 2);
    EXPECT_EQ(model.cell(2, Column::Title), QStringLiteral("found title"));
    EXPECT_EQ(reloaded().size(), 3u);
}

// Run as a child process by the test below: saves two lists in turn until killed.
TEST(ItemListStoreCrash, SaveLoopChild)
{
    const QString path = qEnvironmentVariable("QUILLET_SAVE_LOOP_STORE");
    // In a normal run the variable is unset, so this test skips itself.
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of SaveKilledAtAnyMomentLeavesOneWholeList";
    SettingsStore store(path);
    WatchListModel a;
    WatchListModel b;
    // The two lists share items 501 to 1000 with different cells, so each save changes 500 shared
    // rows, deletes 500 keys and adds 500.
    a.setRows(bigList(QStringLiteral("A"), 1, 1000));
    b.setRows(bigList(QStringLiteral("B"), 501, 1000));
    // The line tells the parent that the store is open and the loop is starting.
    fputs("saving\n", stdout);
    fflush(stdout);
    // Never ends on its own; the parent kills the process.
    for (;;) {
        ItemStoreMirror(store).save(b);
        ItemStoreMirror(store).save(a);
    }
}

TEST(ItemListStoreCrash, SaveKilledAtAnyMomentLeavesOneWholeList)
{
    test::TempEnvironment env;
    const QString path = env.root() + QStringLiteral("/settings.db");
    WatchListModel a;
    WatchListModel b;
    a.setRows(bigList(QStringLiteral("A"), 1, 1000));
    b.setRows(bigList(QStringLiteral("B"), 501, 1000));
    {
        SettingsStore store(path);
        // The file starts out holding list A.
        ASSERT_TRUE(ItemStoreMirror(store).save(a));
    }
    const StoredList listA = stored(a);
    const StoredList listB = stored(b);

    int sawA = 0;
    int sawB = 0;
    // Twelve rounds, each with a fresh child killed at a random moment of its save loop.
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLET_SAVE_LOOP_STORE"), path);
        child.setProcessEnvironment(environment);
        // Reruns this same test binary with a filter that selects only the child test; the
        // environment carries the store's path.
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=ItemListStoreCrash.SaveLoopChild") });
        ASSERT_TRUE(child.waitForStarted(10000));
        // Waiting for the "saving" line makes the kill land during the loop rather than during
        // start-up.
        ASSERT_TRUE(child.waitForReadyRead(10000));
        // Sleeps 10 to 399 ms, since bounded excludes its upper limit.
        QThread::msleep(QRandomGenerator::global()->bounded(10, 400));
        ASSERT_EQ(child.state(), QProcess::Running); // still saving when killed
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));

        SettingsStore store(path);
        WatchListModel loaded;
        ItemStoreMirror(store).load(loaded);
        const StoredList now = stored(loaded);
        // After a SIGKILL at any moment the file must load as one whole list, A or B, never a mix
        // of the two.
        ASSERT_TRUE(now == listA || now == listB) << "round " << round << ": " << now.size() << " rows";
        (now == listA ? sawA : sawB)++;
    }
    // The counts are only recorded with the result; any mix of A and B rounds passes.
    RecordProperty("old_list_rounds", sawA);
    RecordProperty("new_list_rounds", sawB);
}
