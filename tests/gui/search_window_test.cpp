// The search window, driven as a user would, offscreen.
#include "common/ProgramState.h"
#include "search/ui/SearchWindow.h"
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"
#include "support/UrlRecorder.h"
#include "widgets/UpDownControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace quillet;
using namespace quillet::test;

namespace {

// Written as the Search site before each test; every address the window builds starts with it.
const QString kSearchBase = QStringLiteral("http://search.test:8123");
// The tail of the address when no list has a choice and both price boxes are empty: search option
// 1, empty category and prices, country code 0, currency 999, no sort property and st=0.
const QString kDefaultsQuery = QStringLiteral("&search_option=1&exclude=&category0=&ebaytag1=ebayctry&ebaytag1code=0"
                                              "&sacur=999&minPrice=&maxPrice=&SortProperty=&st=0");

// The texts of a combo box in list order, so whole lists can be compared at once.
QStringList entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<SettingsStore>(env.storePath());
        store->writeText(Keys::kSites, QStringLiteral("Search"), kSearchBase);
        // From here on QDesktopServices::openUrl hands http addresses to the recorder's open slot;
        // TearDown removes the handler before the window is destroyed.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        window.reset();
    }

    SearchWindow& open()
    {
        // The window is created on the first call only; later calls show the same window again,
        // which is how the tests check what reopening keeps and what it clears.
        if (!window) {
            window = std::make_unique<SearchWindow>(*store, state);
            // Stands in for the agent: notes the address and whether the window was enabled at the
            // moment the agent ran.
            window->runAgent = [this](const QString& url) {
                agentUrls << url;
                enabledWhileRunning = window->isEnabled();
            };
        }
        window->show();
        window->activateWindow();
        // A window that never becomes active fails the test here, but the window is still returned
        // and the caller goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Answers the next message box with `button`, noting what it showed.
    void answerNextBox(QMessageBox::StandardButton button)
    {
        // The timer fires once the event loop runs again, which happens inside the message box's
        // own loop after the click that opens it; if no modal box is up yet, the callback queues
        // itself again and keeps trying. It notes the title and text joined by '|', the icon and
        // the buttons, then clicks the button, which closes the box and lets the click return.
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                answerNextBox(button);
                return;
            }
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            boxIcons << box->icon();
            boxButtons << box->standardButtons();
            box->button(button)->click();
        });
    }

    QString stored(const char* name) const
    {
        // An absent key reads as <missing>, so a value that was never written differs from an
        // empty one.
        return store->readText(Keys::kPref, QString::fromLatin1(name), QStringLiteral("<missing>"));
    }

    TempEnvironment env;
    std::unique_ptr<SettingsStore> store;
    ProgramState state;
    UrlRecorder recorder;
    std::unique_ptr<SearchWindow> window;
    QStringList agentUrls;
    bool enabledWhileRunning = true;
    QStringList boxes;
    QList<QMessageBox::Icon> boxIcons;
    QList<QMessageBox::StandardButtons> boxButtons;
};

} // namespace

TEST_F(SearchWindowTest, ShowsTheFieldsWithTheirTextsAndInitialContents)
{
    SearchWindow& w = open();
    EXPECT_EQ(w.objectName(), QStringLiteral("frmSearch"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillet Sniper - Quick Search Agent"));
    EXPECT_FALSE(w.isModal());

    QStringList labels;
    for (const QLabel* label : w.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : { "Search Title:", "Excluded Words:", "Categories:", "Sort By:", "Country:", "Currency:",
             "Between", "and", "Results view:", "item(s)." })
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    QStringList groups;
    for (const QGroupBox* group : w.findChildren<QGroupBox*>())
        groups << group->title();
    groups.sort();
    EXPECT_EQ(groups,
        (QStringList {
            QStringLiteral("Categories - Sorting : "), QStringLiteral("Location : "), QStringLiteral("Price : ") }));

    EXPECT_EQ(entries(w.searchOptionList()),
        (QStringList { QStringLiteral("All of these words"), QStringLiteral("Any of these words"),
            QStringLiteral("Exact Phrase") }));
    EXPECT_EQ(entries(w.categoryList()),
        (QStringList { QStringLiteral("All Categories"), QStringLiteral("Antiques and Art"),
            QStringLiteral("Automotive"), QStringLiteral("Books, Films, Music"), QStringLiteral("Coins and Stamps"),
            QStringLiteral("Collectables"), QStringLiteral("Computers and Games"), QStringLiteral("Dolls, Doll Houses"),
            QStringLiteral("Jewellery, Gemstones"), QStringLiteral("Photo and Electronics"),
            QStringLiteral("Pottery and Glass"), QStringLiteral("Sports"), QStringLiteral("Tickets and Travel"),
            QStringLiteral("Toys, Bean Bag Plush"), QStringLiteral("Everything Else") }));
    EXPECT_EQ(entries(w.sortList()),
        (QStringList { QStringLiteral("Ending auctions first"), QStringLiteral("Newly auctions first"),
            QStringLiteral("Lowest prices first"), QStringLiteral("Highest prices first") }));
    EXPECT_EQ(entries(w.countryList()),
        (QStringList { QStringLiteral("Any Country"), QStringLiteral("Canada"), QStringLiteral("United Kingdom"),
            QStringLiteral("United States") }));
    EXPECT_EQ(entries(w.currencyList()),
        (QStringList { QStringLiteral("Any currency"), QStringLiteral("U.S. Dollar"), QStringLiteral("Canadian Dollar"),
            QStringLiteral("Pound Sterling") }));
    EXPECT_EQ(entries(w.resultsViewList()),
        (QStringList { QStringLiteral("All items"), QStringLiteral("Items with picture preview"),
            QStringLiteral("Items with gallery only") }));
    // No list starts with a choice, which is why an untouched window builds the defaults tail.
    for (const QComboBox* list : w.findChildren<QComboBox*>())
        EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();

    EXPECT_EQ(w.agentBox()->text(), QStringLiteral("Activate Agent to load"));
    EXPECT_EQ(w.agentBox()->toolTip(),
        QStringLiteral("The agents load all results to the watcher - Use it with very refined searches"));
    EXPECT_FALSE(w.agentBox()->isChecked());
    EXPECT_TRUE(w.countBox()->isReadOnly());
    EXPECT_EQ(w.countBox()->text(), QStringLiteral("5"));
    EXPECT_EQ(w.searchButton()->text(), QStringLiteral("Search"));
    for (const QLineEdit* box : { w.titleBox(), w.excludedWordsBox(), w.minPriceBox(), w.maxPriceBox() })
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
}

TEST_F(SearchWindowTest, ActivationReloadsTitleAndCount)
{
    // age is the stored count; box and spin are what the window shows for it. A number is shown as
    // it is, including 0, while text that is not a number and an empty value both fall back to 5.
    // agentItemCount starts each case at -1, so the check shows that opening writes the shown
    // count into the shared state.
    struct Case {
        const char* age;
        const char* box;
        int spin;
        int agentItemCount;
    };
    const Case cases[] = {
        { "12", "12", 12, 12 },
        { "many", "5", 5, 5 },
        { "", "5", 5, 5 },
        { "0", "0", 0, 0 },
    };
    for (const Case& c : cases) {
        store->writeText(Keys::kPref, QStringLiteral("age"), QString::fromLatin1(c.age));
        // las holds the last search title, and each opening puts it back into the title box.
        store->writeText(Keys::kPref, QStringLiteral("las"), QStringLiteral("brass key ") + QString::fromLatin1(c.age));
        state.agentItemCount = -1;
        SearchWindow& w = open();
        EXPECT_EQ(w.countBox()->text(), QString::fromLatin1(c.box)) << c.age;
        EXPECT_EQ(w.countSpin()->value(), c.spin) << c.age;
        EXPECT_EQ(state.agentItemCount, c.agentItemCount) << c.age;
        EXPECT_EQ(w.titleBox()->text(), QStringLiteral("brass key ") + QString::fromLatin1(c.age));
        w.close();
    }
}

// From 29 a click up gives 30 and a second click stays at 30, so the count stops at 30; from 1,
// two clicks down give 0, so it stops at 0.
TEST_F(SearchWindowTest, SpinControlStepsTheCountWithinItsRange)
{
    store->writeText(Keys::kPref, QStringLiteral("age"), QStringLiteral("29"));
    SearchWindow& w = open();
    QToolButton* up = w.countSpin()->upButton();
    QToolButton* down = w.countSpin()->downButton();
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(w.countBox()->text(), QStringLiteral("30"));
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(w.countBox()->text(), QStringLiteral("30"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(w.countBox()->text(), QStringLiteral("29"));

    store->writeText(Keys::kPref, QStringLiteral("age"), QStringLiteral("1"));
    w.close();
    // open() reuses the same window, so w and the up and down buttons taken above stay valid.
    open();
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(w.countBox()->text(), QStringLiteral("0"));
}

// Traced: the count starts at the default 5 and one click up makes it 6, which goes into the
// stored age and into agentItemCount; the title is stored as las.
TEST_F(SearchWindowTest, SearchWithoutTheAgentOpensTheAddressInTheBrowser)
{
    SearchWindow& w = open();
    QTest::keyClicks(w.titleBox(), QStringLiteral("glass vase"));
    QTest::keyClicks(w.excludedWordsBox(), QStringLiteral("chipped"));
    QTest::mouseClick(w.countSpin()->upButton(), Qt::LeftButton);
    QTest::mouseClick(w.searchButton(), Qt::LeftButton);

    ASSERT_EQ(recorder.urls.size(), 1);
    // The title goes into query with its space as %20, followed by +-%28chipped%29, the excluded
    // word in parentheses after a minus sign; query2 holds the title alone, and exclude holds the
    // excluded word.
    EXPECT_EQ(recorder.urls.first(),
        kSearchBase
            + QStringLiteral("/search/search.dll?MfcISAPICommand=GetResult&query=glass%20vase+-%28chipped%29"
                             "&query2=glass%20vase&search_option=1&exclude=chipped&category0=&ebaytag1=ebayctry"
                             "&ebaytag1code=0&sacur=999&minPrice=&maxPrice=&SortProperty=&st=0"));
    EXPECT_TRUE(agentUrls.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(stored("age"), QStringLiteral("6"));
    EXPECT_EQ(stored("las"), QStringLiteral("glass vase"));
    EXPECT_EQ(state.agentItemCount, 6);
    EXPECT_TRUE(w.isVisible()) << "the window stays open after a search";
}

// Each choice changes one part of the defaults tail: Any of these words gives search_option=2,
// Antiques and Art gives category0=353, Canada gives ebaytag1code=2, Newly auctions first gives
// SortProperty=MetaNewSort and gallery only gives st=1. Any currency leaves sacur at 999, and the
// prices go in as typed.
TEST_F(SearchWindowTest, ChoicesReachTheAddress)
{
    SearchWindow& w = open();
    w.titleBox()->setText(QStringLiteral("lamp"));
    w.searchOptionList()->setCurrentText(QStringLiteral("Any of these words"));
    w.categoryList()->setCurrentText(QStringLiteral("Antiques and Art"));
    w.sortList()->setCurrentText(QStringLiteral("Newly auctions first"));
    w.countryList()->setCurrentText(QStringLiteral("Canada"));
    w.currencyList()->setCurrentText(QStringLiteral("Any currency"));
    w.minPriceBox()->setText(QStringLiteral("5"));
    w.maxPriceBox()->setText(QStringLiteral("20.50"));
    w.resultsViewList()->setCurrentText(QStringLiteral("Items with gallery only"));
    QTest::mouseClick(w.searchButton(), Qt::LeftButton);
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_TRUE(recorder.urls.first().endsWith(
        QStringLiteral("&query=lamp&query2=lamp&search_option=2&exclude=&category0=353&ebaytag1=ebayctry"
                       "&ebaytag1code=2&sacur=999&minPrice=5&maxPrice=20.50&SortProperty=MetaNewSort&st=1")))
        << recorder.urls.first().toStdString();
}

TEST_F(SearchWindowTest, AgentAsksFirstAndRunsOnlyOnYes)
{
    store->writeText(Keys::kPref, QStringLiteral("age"), QStringLiteral("3"));
    SearchWindow& w = open();
    w.agentBox()->setChecked(true);
    w.titleBox()->setText(QStringLiteral("pocket watch"));

    // Answering No runs nothing and opens nothing, yet the count and title are still stored and
    // the count still reaches agentItemCount.
    answerNextBox(QMessageBox::No);
    QTest::mouseClick(w.searchButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(),
        QStringLiteral("Confirm that you want to use the agent !|Remember that adding too many items to the watch tool "
                       "will reduce the overall program speed during the update process."));
    EXPECT_EQ(boxIcons.first(), QMessageBox::NoIcon);
    EXPECT_EQ(boxButtons.first(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(agentUrls.isEmpty());
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_EQ(stored("age"), QStringLiteral("3"));
    EXPECT_EQ(stored("las"), QStringLiteral("pocket watch"));
    EXPECT_EQ(state.agentItemCount, 3);

    // On Yes the address goes to the agent and not to the browser; the window is disabled while
    // the agent runs and enabled again once it returns.
    answerNextBox(QMessageBox::Yes);
    QTest::mouseClick(w.searchButton(), Qt::LeftButton);
    ASSERT_EQ(agentUrls.size(), 1);
    EXPECT_EQ(agentUrls.first(),
        kSearchBase
            + QStringLiteral("/search/search.dll?MfcISAPICommand=GetResult&query=pocket%20watch&query2=pocket%20watch")
            + kDefaultsQuery);
    EXPECT_FALSE(enabledWhileRunning) << "the window does not answer while the agent runs";
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(recorder.urls.isEmpty());
}

TEST_F(SearchWindowTest, ClosingDiscardsTheFieldsButNotTheStoredTitle)
{
    SearchWindow& w = open();
    w.titleBox()->setText(QStringLiteral("tin robot"));
    w.excludedWordsBox()->setText(QStringLiteral("broken"));
    w.categoryList()->setCurrentIndex(3);
    w.agentBox()->setChecked(true);
    // Only the title survives closing, and only because this search, answered No, stored it as
    // las; the excluded words, the price, the category and the agent box are cleared on reopening.
    answerNextBox(QMessageBox::No);
    QTest::mouseClick(w.searchButton(), Qt::LeftButton);
    w.minPriceBox()->setText(QStringLiteral("4"));
    w.close();

    open();
    EXPECT_EQ(w.titleBox()->text(), QStringLiteral("tin robot"));
    EXPECT_TRUE(w.excludedWordsBox()->text().isEmpty());
    EXPECT_TRUE(w.minPriceBox()->text().isEmpty());
    EXPECT_EQ(w.categoryList()->currentIndex(), -1);
    EXPECT_FALSE(w.agentBox()->isChecked());
}
