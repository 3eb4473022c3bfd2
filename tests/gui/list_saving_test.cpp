// The start's offer of a copy an earlier run could not save: yes puts its rows
// in the list and the store and the copy goes; no keeps the list as saved and
// moves the copy aside; a copy that cannot be read is moved aside and told,
// never lost, never half read.
#include "shell/ListSaving.h"
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/FakeClock.h"
#include "support/TempEnvironment.h"
#include "watchlist/ItemStoreMirror.h"
#include "watchlist/RecoveryCopy.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Reads a whole file at once; a file that is missing or cannot be opened gives an empty array, so
// comparing it with expected content fails the check instead of throwing.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test starts from a fresh temporary store with one saved row, item 4101 with "W: 0" as its
// bid, loaded into the model through the mirror. A restored copy can therefore be seen both
// overwriting a stored field and adding a row.
class ListSavingTest : public ::testing::Test {
protected:
    ListSavingTest()
    {
        store.writeText(Keys::item(QStringLiteral("4101")), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
        // The model is filled from the store, so a "no" answer can be checked to leave exactly the
        // saved list.
        mirror.load(model);
    }

    // Answers the next modal question with `answer`; gives its object names.
    QStringList answerWith(QMessageBox::StandardButton answer)
    {
        QStringList asked;
        // The timer has to exist before the question, because offerRecoveryCopy runs the box's own
        // event loop and returns only once the box is answered. Its slot runs inside that loop. It
        // polls every 20 ms and clicks the wanted button on whichever message box is the active
        // modal widget.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&asked, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->objectName();
                box->button(answer)->click();
            }
        });
        timer->start(20);
        // When no box comes up, the timer never finds one, so an empty list returned here means
        // nothing was asked.
        saving.offerRecoveryCopy();
        delete timer;
        return asked;
    }

    QStringList modelItems() const
    {
        QStringList items;
        for (const WatchRow& row : model.rows())
            items << row.item();
        return items;
    }

    QList<WatchRow> copyRows() const
    {
        // Item 4101 is already stored with "W: 0", so a restore has to overwrite its bid with "S:
        // 15". Item 4102 is not stored, so a restore has to add it.
        WatchRow a = WatchRow::added(QStringLiteral("4101"), QStringLiteral("Vase"), QStringLiteral("?"));
        a[Column::MyMaxBid] = QStringLiteral("S: 15");
        return { a, WatchRow::added(QStringLiteral("4102"), QStringLiteral("Lamp"), QStringLiteral("?")) };
    }

    TempEnvironment env;
    SettingsStore store { env.root() + QStringLiteral("/settings.db") };
    ItemStoreMirror mirror { store };
    WatchListModel model;
    FakeClock clock;
    ListSaving saving { store, mirror, model, clock, [] { return nullptr; } };
    // The copy is looked for at this path beside the store's file. The tests write it there
    // themselves, through RecoveryCopy or as raw bytes.
    QString copy = env.root() + QStringLiteral("/settings.db.unsaved-list");
};

} // namespace

TEST_F(ListSavingTest, NoCopyAsksNothing)
{
    EXPECT_TRUE(answerWith(QMessageBox::Yes).isEmpty());
    EXPECT_EQ(modelItems(), QStringList { QStringLiteral("4101") });
}

TEST_F(ListSavingTest, YesRestoresTheRowsIntoTheStoreAndTheCopyGoes)
{
    ASSERT_TRUE(RecoveryCopy::write(copy, copyRows()));
    // A yes reaches the store as well as the model: 4101's stored bid becomes the copy's "S: 15".
    EXPECT_EQ(answerWith(QMessageBox::Yes), QStringList { QStringLiteral("restoreUnsavedList") });
    EXPECT_EQ(modelItems(), (QStringList { QStringLiteral("4101"), QStringLiteral("4102") }));
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("4101")), QStringLiteral("Mybid")), QStringLiteral("S: 15"));
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("4102")), QStringLiteral("Title")), QStringLiteral("Lamp"));
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(ListSavingTest, NoKeepsTheSavedListAndMovesTheCopyAsideUnchanged)
{
    ASSERT_TRUE(RecoveryCopy::write(copy, copyRows()));
    // The bytes are taken before the answer, to show that the ".declined" file holds them
    // unchanged and was not written anew.
    const QByteArray before = contentOf(copy);
    EXPECT_EQ(answerWith(QMessageBox::No), QStringList { QStringLiteral("restoreUnsavedList") });
    EXPECT_EQ(modelItems(), QStringList { QStringLiteral("4101") });
    EXPECT_EQ(store.readText(Keys::item(QStringLiteral("4101")), QStringLiteral("Mybid")), QStringLiteral("W: 0"));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(contentOf(copy + QStringLiteral(".declined")), before);
    // Not offered again.
    EXPECT_TRUE(answerWith(QMessageBox::Yes).isEmpty());
}

TEST_F(ListSavingTest, AnUnreadableCopyIsMovedAsideWholeAndToldNotAsked)
{
    // The copy is cut off partway through. Nothing of it may be taken into the list, so the model
    // keeps only 4101.
    const QByteArray cut = QByteArrayLiteral("{\n    \"count\": 2,\n    \"format\": \"quillet-sniper unsaved watch li");
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cut);
    file.close();
    // No question is asked about a copy that cannot be read, so answerWith records no box.
    EXPECT_TRUE(answerWith(QMessageBox::Yes).isEmpty());
    EXPECT_EQ(modelItems(), QStringList { QStringLiteral("4101") });
    EXPECT_EQ(contentOf(copy + QStringLiteral(".unreadable")), cut);
    QMessageBox* told = nullptr;
    // The notice is not an answered question, since answerWith saw none. It is looked for among
    // the top-level widgets by its object name, and it must still be open.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("unreadableListCopy") && widget->isVisible())
            told = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(
        told->text().startsWith(QLatin1String("A copy of the watch list kept by an earlier run could not be read")))
        << qPrintable(told->text());
    // Closed by hand, since the answering timer is gone.
    told->close();
}
