// The watch list's commands: what an add, a drop, a removal and a help entry
// do to the list and the store, and which message or question is due.
#include "watchlist/ListCommands.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/FakeClock.h"
#include "support/TempEnvironment.h"
#include "watchlist/ListSaver.h"
#include "watchlist/WatchListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillet;
using Outcome = ListCommands::AddOutcome;

namespace {

class ListCommandsTest : public ::testing::Test {
protected:
    ListCommandsTest()
        : store(env.storePath())
    {
        ListSaver::Hooks hooks;
        hooks.write = [this](QString*) {
            ++saves;
            return true;
        };
        hooks.tellFailure = [](const QString&) {};
        saver = std::make_unique<ListSaver>(clock, std::move(hooks));
        commands = std::make_unique<ListCommands>(model, *saver, store);
    }

    // The items listed, in number order (the list keeps its own sort).
    QStringList items() const
    {
        QStringList list;
        for (int i = 1; i <= model.rowCount(); ++i)
            list << model.cell(i, Column::Item);
        list.sort();
        return list;
    }

    test::TempEnvironment env;
    SettingsStore store;
    test::FakeClock clock;
    WatchListModel model;
    std::unique_ptr<ListSaver> saver;
    std::unique_ptr<ListCommands> commands;
    int saves = 0;
};

TEST_F(ListCommandsTest, AddByNumberTakesNumbersAndAddressesOnceAndRefusesTheRest)
{
    const struct {
        const char* typed;
        Outcome outcome;
        int rows;
    } cases[] = {
        { " 4711 ", Outcome::Added, 1 },
        { "4711", Outcome::Duplicate, 1 },
        { "http://cgi.example.com/aw-cgi/eBayISAPI.dll?ViewItem&item=4712&ss=1", Outcome::Added, 2 },
        { "hello", Outcome::NotAnItemNumber, 2 },
        { "", Outcome::NotAnItemNumber, 2 },
        { "12345678901234567890", Outcome::NotAnItemNumber, 2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commands->addByNumber(QString::fromLatin1(c.typed)), c.outcome) << '"' << c.typed << '"';
        EXPECT_EQ(model.rowCount(), c.rows) << '"' << c.typed << '"';
    }
    EXPECT_EQ(items(), QStringList({ QStringLiteral("4711"), QStringLiteral("4712") }));
    EXPECT_EQ(model.cell(1, Column::Title), QStringLiteral("?"));
    EXPECT_EQ(saves, 2);
}

TEST_F(ListCommandsTest, ADropAddsTheNumberInsideOrSaysWhyNot)
{
    const struct {
        const char* dropped;
        Outcome outcome;
    } cases[] = {
        { "5001", Outcome::Added },
        { "http://cgi.example.com/Vase_W0QQitemZ5002QQcmdZViewItem", Outcome::Added },
        { "5001", Outcome::Duplicate },
        { "just words", Outcome::CantDrop },
        { "1.5", Outcome::NotAnItemNumber },
    };
    for (const auto& c : cases)
        EXPECT_EQ(commands->addDropped(QString::fromLatin1(c.dropped)), c.outcome) << '"' << c.dropped << '"';
    EXPECT_EQ(items(), QStringList({ QStringLiteral("5001"), QStringLiteral("5002") }));
}

TEST_F(ListCommandsTest, ARowAtStakeGoesOnlyOnceTheQuestionIsAnswered)
{
    for (const char* item : { "7001", "7002", "7003" })
        ASSERT_EQ(commands->addByNumber(QString::fromLatin1(item)), Outcome::Added);
    const int armed = model.findRowOfItem(QStringLiteral("7002"));
    model.setCell(armed, Column::MyMaxBid, QStringLiteral("S: 12.50"));
    QSignalSpy asked(commands.get(), &ListCommands::removalAsked);
    const int savesBefore = saves;

    commands->remove(armed);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("7002"));
    EXPECT_EQ(asked.at(0).at(1).toString(),
        QStringLiteral("A snipe of 12.50 is armed on item 7002. Remove the item and cancel the snipe?"));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(saves, savesBefore);

    // The answer follows the item, wherever the list moved it meanwhile.
    commands->remove(model.findRowOfItem(QStringLiteral("7001")));
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    commands->removeConfirmed(QStringLiteral("7002"));
    EXPECT_EQ(items(), QStringList({ QStringLiteral("7003") }));
    EXPECT_EQ(saves, savesBefore + 2);
    // An item gone meanwhile changes nothing.
    commands->removeConfirmed(QStringLiteral("7002"));
    EXPECT_EQ(items(), QStringList({ QStringLiteral("7003") }));
}

TEST_F(ListCommandsTest, HelpAddressesFollowTheVendorAndSupportSites)
{
    EXPECT_EQ(commands->helpAddress(QStringLiteral("tutorials")), QString());
    EXPECT_EQ(commands->helpAddress(QStringLiteral("support")), QString());
    EXPECT_EQ(commands->helpAddress(QStringLiteral("contact")), QString());

    store.writeText(Keys::kSites, QStringLiteral("Vendor"), QStringLiteral("http://vendor.example"));
    store.writeText(Keys::kSites, QStringLiteral("Support"), QStringLiteral("http://help.example"));
    EXPECT_EQ(commands->helpAddress(QStringLiteral("tutorials")),
        QStringLiteral("http://vendor.example/tutorials/index.htm"));
    EXPECT_EQ(commands->helpAddress(QStringLiteral("support")), QStringLiteral("http://help.example/"));
    EXPECT_EQ(commands->helpAddress(QStringLiteral("contact")), QStringLiteral("http://help.example/member.php"));
}

} // namespace
