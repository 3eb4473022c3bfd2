// The search window against the simulated site, with the program's windows in
// this process: the agent loads a result page into the watch list, or the
// search goes to the desktop's browser.
#include "common/Lifecycle.h"
#include "search/ui/SearchWindow.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"
#include "widgets/UpDownControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace quillet;
using namespace quillet::test;

namespace {

// Four vases end in this order; all but the third have a picture, so their
// result rows link them twice. The clock does not match the search.
const char* kSeed = R"({
  "accounts": [ { "user": "anna77", "password": "pw-anna" } ],
  "auctions": [
    { "item": 3001, "title": "Blue Glass Vase", "start_price": "5.00", "ends_in_seconds": 3600 },
    { "item": 3002, "title": "Green Glass Vase", "start_price": "7.00", "ends_in_seconds": 3700 },
    { "item": 3003, "title": "Red Vase", "start_price": "9.00", "ends_in_seconds": 3800, "picture": false },
    { "item": 3004, "title": "Tall Vase", "start_price": "3.00", "ends_in_seconds": 3900 },
    { "item": 3005, "title": "Mantel Clock", "start_price": "4.00", "ends_in_seconds": 3650 }
  ]
})";

class SearchAgent : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
        ASSERT_FALSE(seedFile.isEmpty());
        sim = std::make_unique<SimRun>(QStringList { QStringLiteral("--seed"), seedFile });
        ASSERT_TRUE(sim->started());
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim->base());
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw-anna")));
        store.writeText(Keys::kPref, QStringLiteral("age"), QStringLiteral("2"));
    }

    void TearDown() override
    {
        app.reset();
        Lifecycle::resetForTests();
    }

    // Starts the program with its main window and opens the search window by its button.
    SearchWindow* openSearchWindow()
    {
        app = std::make_unique<Application>();
        if (!app->start(QStringLiteral("/show")))
            return nullptr;
        QTest::mouseClick(app->mainWindow().findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
        SearchWindow* window = nullptr;
        const auto shown = [&window] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String("frmSearch") && top->isVisible())
                    window = qobject_cast<SearchWindow*>(top);
            }
            return window != nullptr;
        };
        // Activation reads the stored count. The display is shared with the
        // other tests' windows: one of them may take the focus first, so the
        // window asks for it again until it has it, within a generous bound.
        const bool activated = waitUntil(
            [&] {
                if (!shown())
                    return false;
                if (!window->isActiveWindow())
                    window->activateWindow();
                return window->countBox()->text() == QLatin1String("2");
            },
            60);
        return activated ? window : nullptr;
    }

    // Answers the agent's confirmation with `button` once it shows.
    void answerConfirmation(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(20, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->windowTitle() != QLatin1String("Confirm that you want to use the agent !")) {
                answerConfirmation(button);
                return;
            }
            confirmations += 1;
            box->button(button)->click();
        });
    }

    // The site requests made so far whose target starts with prefix.
    int siteRequests(const QString& prefix) const
    {
        int count = 0;
        for (const QJsonValue& request : sim->get(QStringLiteral("requests")).array()) {
            if (request.toObject().value(QStringLiteral("target")).toString().startsWith(prefix))
                ++count;
        }
        return count;
    }

    QString stored(const char* name) const
    {
        return SettingsStore(env.storePath()).readText(Keys::kPref, QString::fromLatin1(name));
    }

    TempEnvironment env;
    std::unique_ptr<SimRun> sim;
    std::unique_ptr<Application> app;
    int confirmations = 0;
};

const QString kSearchPath = QStringLiteral("/search/search.dll");

} // namespace

TEST_F(SearchAgent, YesLoadsTheResultItemsWithinTheCountAndTheyAreReadFromTheSite)
{
    SearchWindow* window = openSearchWindow();
    ASSERT_NE(window, nullptr);
    WatchListModel& model = app->model();
    ASSERT_EQ(model.rowCount(), 0);

    QTest::keyClicks(window->titleBox(), QStringLiteral("glass vase"));
    QTest::mouseClick(window->agentBox(), Qt::LeftButton);
    ASSERT_TRUE(window->agentBox()->isChecked());
    screenshot(QStringLiteral("search-window"), window->frameGeometry());

    answerConfirmation(QMessageBox::Yes);
    QTest::mouseClick(window->searchButton(), Qt::LeftButton);
    EXPECT_EQ(confirmations, 1);
    // The harvest reads the result page asynchronously: its rows come when the page has.
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() >= 2; }, 30));
    EXPECT_EQ(siteRequests(kSearchPath), 1);

    // Count 2: four links examined, each of the two glass vases linked twice.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_GT(model.findRowOfItem(QStringLiteral("3001")), 0);
    EXPECT_GT(model.findRowOfItem(QStringLiteral("3002")), 0);
    // The title as the result page gave it, unless the row's own read came first.
    EXPECT_THAT(model.cell(model.findRowOfItem(QStringLiteral("3001")), Column::Title),
        testing::AnyOf(QStringLiteral("Blue-Glass-Vase_W0"), QStringLiteral("Blue-Glass-Vase")));
    const QStringList stored = SettingsStore(env.storePath()).subkeys(Keys::kItems);
    EXPECT_EQ(stored, (QStringList { QStringLiteral("3001"), QStringLiteral("3002") }));

    // A wider search with count 3 adds the red vase and the tall one; the two
    // already listed use up rounds but are not added twice.
    window->titleBox()->setText(QStringLiteral("vase"));
    QTest::mouseClick(window->countSpin()->upButton(), Qt::LeftButton);
    ASSERT_EQ(window->countBox()->text(), QStringLiteral("3"));
    answerConfirmation(QMessageBox::Yes);
    QTest::mouseClick(window->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() >= 4; }, 30));
    EXPECT_EQ(siteRequests(kSearchPath), 2);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_GT(model.findRowOfItem(QStringLiteral("3003")), 0);
    EXPECT_GT(model.findRowOfItem(QStringLiteral("3004")), 0);
    EXPECT_EQ(model.findRowOfItem(QStringLiteral("3005")), 0);

    // The new rows are read from the site like any added item.
    ASSERT_TRUE(waitUntil(
        [&] {
            return model.findPendingRow() == 0 && model.findUpdatingRow() == 0
                && model.cell(model.findRowOfItem(QStringLiteral("3004")), Column::Title) == QLatin1String("Tall-Vase");
        },
        30));
    EXPECT_EQ(
        model.cell(model.findRowOfItem(QStringLiteral("3001")), Column::Title), QStringLiteral("Blue-Glass-Vase"));
    EXPECT_FALSE(model.cell(model.findRowOfItem(QStringLiteral("3003")), Column::Price).isEmpty());
}

TEST_F(SearchAgent, WithoutTheAgentTheAddressGoesToTheDesktopBrowser)
{
    // The desktop's browser is whatever xdg-open starts: here a script that notes its argument.
    const QString bin = env.root() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString opened = env.root() + QStringLiteral("/opened.txt");
    const QString script = writeFile(bin + QStringLiteral("/xdg-open"),
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1.part' && mv '%1.part' '%1'\n").arg(opened).toUtf8());
    ASSERT_FALSE(script.isEmpty());
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);

    SearchWindow* window = openSearchWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClicks(window->titleBox(), QStringLiteral("glass vase"));
    QTest::keyClicks(window->excludedWordsBox(), QStringLiteral("blue"));
    QTest::mouseClick(window->searchButton(), Qt::LeftButton);
    const bool arrived = waitUntil([&] { return QFile::exists(opened); }, 30);
    qputenv("PATH", path);
    ASSERT_TRUE(arrived);

    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
        sim->base()
            + QStringLiteral("/search/search.dll?MfcISAPICommand=GetResult&query=glass%20vase+-%28blue%29"
                             "&query2=glass%20vase&search_option=1&exclude=blue&category0=&ebaytag1=ebayctry"
                             "&ebaytag1code=0&sacur=999&minPrice=&maxPrice=&SortProperty=&st=0\n"));
    EXPECT_EQ(confirmations, 0);
    EXPECT_EQ(app->model().rowCount(), 0);
    EXPECT_EQ(siteRequests(kSearchPath), 0);
    EXPECT_EQ(stored("las"), QStringLiteral("glass vase"));
}

TEST_F(SearchAgent, NoAddsNothingButKeepsTitleAndCount)
{
    SearchWindow* window = openSearchWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClicks(window->titleBox(), QStringLiteral("vase"));
    QTest::mouseClick(window->countSpin()->downButton(), Qt::LeftButton);
    QTest::mouseClick(window->agentBox(), Qt::LeftButton);
    answerConfirmation(QMessageBox::No);
    QTest::mouseClick(window->searchButton(), Qt::LeftButton);

    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(stored("age"), QStringLiteral("1"));
    EXPECT_EQ(stored("las"), QStringLiteral("vase"));
    EXPECT_EQ(app->model().rowCount(), 0);
    EXPECT_EQ(siteRequests(kSearchPath), 0);
}
