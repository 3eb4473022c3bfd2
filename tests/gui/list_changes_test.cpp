// What the watch list's view is told when rows change: each change as the row
// it changed, never the whole table, and nothing that did not change.
#include "common/DateText.h"
#include "common/DeferredWork.h"
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/FakeClock.h"
#include "support/ItemPages.h"
#include "support/LoopbackHttpServer.h"
#include "support/NamedChild.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "watchlist/WatchListModel.h"

#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kUser = QStringLiteral("anna77");

// Follows the model the way a view does, through its change signals alone,
// and checks each one: it names one row, and that row did change.
class ViewOfModel final {
public:
    explicit ViewOfModel(const WatchListModel& model)
        : m_model(model)
    {
        for (int i = 1; i <= model.rowCount(); ++i)
            m_seen.append(shown(i));
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
            [this](const QModelIndex& from, const QModelIndex& to) { told(from.row() + 1, to.row() + 1); });
    }

    // The rows told of since the last call, in order.
    QList<int> takeTold() { return std::exchange(m_told, {}); }
    // Every row as the view last heard of it matches the model now.
    void expectNothingUntold() const
    {
        for (int i = 1; i <= m_model.rowCount(); ++i)
            EXPECT_EQ(m_seen.at(i - 1), shown(i)) << "row " << i << " changed without a word to the view";
    }

private:
    // What the view shows of a row: its texts and its background.
    QStringList shown(int row1) const
    {
        QStringList texts;
        for (int c = 0; c < kColumnCount; ++c)
            texts << m_model.data(m_model.index(row1 - 1, c)).toString();
        texts << m_model.data(m_model.index(row1 - 1, 0), Qt::BackgroundRole).value<QColor>().name();
        return texts;
    }

    void told(int first, int last)
    {
        EXPECT_EQ(first, last) << "rows " << first << " to " << last << " told at once";
        for (int r = first; r <= last; ++r) {
            const QStringList now = shown(r);
            EXPECT_NE(now, m_seen.at(r - 1)) << "row " << r << " told of, but nothing changed";
            m_seen[r - 1] = now;
            m_told.append(r);
        }
    }

    const WatchListModel& m_model;
    QObject m_context;
    QList<QStringList> m_seen;
    QList<int> m_told;
};

class ListChangesTest : public ::testing::Test {
protected:
    void SetUp() override { Lifecycle::resetForTests(); }
    void TearDown() override
    {
        app.reset();
        Lifecycle::resetForTests();
    }

    // Stored rows "1".."count", ending at endOf(i); item pages from itemSite.
    void storeRows(int count, const std::function<QDateTime(int)>& endOf, const QString& itemSite)
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        store.writeText(Keys::kSites, QStringLiteral("Item"), itemSite);
        writeLogin(store, kUser, QStringLiteral("pw"));
        SettingsStore::Transaction batch(store);
        for (int i = 1; i <= count; ++i) {
            const QString key = Keys::item(QString::number(i));
            store.writeText(key, QStringLiteral("Item"), QString::number(i));
            store.writeText(key, QStringLiteral("Title"), QStringLiteral("Item %1").arg(i));
            store.writeText(key, QStringLiteral("Mybid"), QStringLiteral("W: 0"));
            store.writeText(key, QStringLiteral("Endtime"), DateText::toCellText(endOf(i)));
        }
        batch.commit();
    }

    void start()
    {
        app = std::make_unique<Application>();
        ASSERT_TRUE(app->start(QStringLiteral("/show")));
        // The ticks are driven by the test.
        app->colourTimer().stop();
    }

    void colourTick() { QMetaObject::invokeMethod(&app->colourTimer(), "timeout"); }

    TempEnvironment env;
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(ListChangesTest, AColourTickWithFiveThousandRowsTellsEachChangedRowOnceAndNoOther)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Every seventh row has ended: red from the first tick on. The site is
    // not there, so the first reading of the list fails row after row.
    storeRows(
        5000, [&](int i) { return i % 7 == 0 ? now.addSecs(-3600) : now.addSecs(86400 + i); }, closedSite());
    start();
    WatchListModel& model = app->model();
    ASSERT_EQ(model.rowCount(), 5000);
    ASSERT_TRUE(waitUntil(
        [&] {
            return named<QLabel>(app->mainWindow(), "lblstatus1")->text() == QLatin1String(" Updating Error... ")
                && !app->deferredWork().running();
        },
        // 5,000 failing reads take most of a minute on a loaded machine.
        240));
    app->tickTimer().stop(); // no more retries meanwhile

    // The row being read shows its highlight until the tick paints it in its
    // own colour. Which row a retry read last depends on the machine's speed:
    // the highlight is put on a row that keeps its colour (item 1000), as a
    // read in progress leaves it.
    const int highlighted = model.findRowOfItem(QStringLiteral("1000"));
    ASSERT_GT(highlighted, 0);
    model.highlightRow(highlighted, 0xFF0000);
    ASSERT_EQ(
        numberFromColour(model.data(model.index(highlighted - 1, 0), Qt::BackgroundRole).value<QColor>()), 0xFF0000u);
    ViewOfModel view(model);
    colourTick();
    const QList<int> told = view.takeTold();
    view.expectNothingUntold();
    QList<int> expected;
    for (int i = 1; i <= 5000; ++i) {
        // Rows are in the list's sort order, not in item number order.
        if (model.cell(i, Column::Item).toInt() % 7 == 0 || i == highlighted)
            expected << i;
    }
    QList<int> sorted = told;
    std::sort(sorted.begin(), sorted.end());
    QStringList difference;
    for (int i : sorted) {
        if (!expected.contains(i))
            difference << QStringLiteral("told of row %1 (item %2)").arg(i).arg(model.cell(i, Column::Item));
    }
    for (int i : expected) {
        if (!sorted.contains(i))
            difference << QStringLiteral("not told of row %1 (item %2)").arg(i).arg(model.cell(i, Column::Item));
    }
    EXPECT_EQ(sorted, expected) << "each row whose colour changed, once, and no other; highlighted row " << highlighted
                                << ": " << qPrintable(difference.join(QStringLiteral("; ")));

    // Nothing has changed since: the next tick tells nothing.
    colourTick();
    EXPECT_EQ(view.takeTold(), QList<int>());
    view.expectNothingUntold();
}

TEST_F(ListChangesTest, ReadingTheListTellsTheViewOnlyOfTheRowBeingReadOneRowAtATime)
{
    LoopbackHttpServer site;
    const QDateTime now = QDateTime::currentDateTime();
    const int rows = 30;
    for (int i = 1; i <= rows; ++i) {
        site.route("/aw-cgi/eBayISAPI.dll?ViewItem&item=" + QByteArray::number(i),
            HttpResponse::page(
                itemPage(now.addSecs(i % 3 == 0 ? -60 : 3600 * i), i % 2 ? QStringLiteral("rival") : kUser)));
    }
    storeRows(
        rows, [&](int) { return now.addDays(1); }, site.url({}));
    start();
    WatchListModel& model = app->model();
    // Every change on the way, from the first row being marked to the last
    // page's fields and the colours after it, is checked as it is told.
    ViewOfModel view(model);
    ASSERT_TRUE(waitUntil(
        [&] { return named<QLabel>(app->mainWindow(), "lblstatus1")->text() == QLatin1String(" Ready "); }, 30));
    colourTick();
    view.expectNothingUntold();
    EXPECT_GE(view.takeTold().size(), rows);
    for (int row = 1; row <= rows; ++row) {
        const int i = model.cell(row, Column::Item).toInt();
        EXPECT_EQ(model.cell(row, Column::UpdateState), QStringLiteral("R")) << i;
        const bool mine = i % 2 == 0;
        const bool ended = i % 3 == 0;
        const quint32 colour
            = mine ? (ended ? RowColours::kGreen : RowColours::kCyan) : (ended ? RowColours::kRed : RowColours::kWhite);
        EXPECT_EQ(colourOfCell(model.cell(row, Column::Colour)), colour) << i;
    }
}

TEST(ListChanges, ATimeLeftTickWithFiveThousandRowsTellsOnlyTheEndsCellsWhoseTextChanged)
{
    FakeClock clock;
    QList<WatchRow> rows;
    // Ends from a few seconds to two days away, read as the page showed them then.
    for (int i = 1; i <= 5000; ++i) {
        WatchRow row = WatchRow::added(QString::number(i));
        const QDateTime end = clock.localNow().addSecs(i * 37);
        row[Column::Ends] = QStringLiteral("read");
        row[Column::EndTime] = DateText::toCellText(end);
        row[Column::DateOrder] = DateText::toDateOrder(end);
        rows.append(row);
    }
    WatchListModel model;
    model.setRows(rows);
    model.showTimeLeft(DateText::wallClockMs(clock.localNow()));
    ViewOfModel view(model);
    QList<QModelIndex> cells;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        EXPECT_EQ(from, to);
        cells << from;
    });

    // No time passed: nothing to tell. Then each step tells the rows under an
    // hour (every second shows) and the few over it whose minute or hour
    // turned; never the whole table.
    for (const qint64 advanceMs : { 0, 2000, 2000, 2000 }) {
        cells.clear();
        clock.advanceMs(advanceMs);
        model.showTimeLeft(DateText::wallClockMs(clock.localNow()));
        view.expectNothingUntold();
        const qsizetype told = view.takeTold().size();
        if (advanceMs == 0)
            EXPECT_EQ(told, 0);
        else
            EXPECT_TRUE(told >= 97 && told < 500) << told << " rows told after " << advanceMs << " ms";
        for (const QModelIndex& cell : cells)
            EXPECT_EQ(cell.column(), columnIndex(Column::Ends));
    }
}
