/*
 * Runs ItemUpdater against a loopback HTTP server that serves made-up item pages, and checks what
 * each refresh writes into the WatchListModel rows and reports through its hooks. The fixture
 * wires the hooks to record status texts, busy and auto-refresh switches and sign-in renewals. It
 * maps every item number to its own server path, so a test only routes pages and refreshes.
 * refreshRows starts a refresh and returns while pages are fetched one at a time in the event
 * loop, so tests wait for running() to turn false. Cells are counted from row 1, and UpdateState
 * reads U while a row is read, R after a good read and P after a failed one.
 */
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "retrieval/ParsedItemPage.h"
#include "support/EventWait.h"
#include "support/LoopbackHttpServer.h"
#include "watchlist/ItemUpdater.h"
#include "watchlist/WatchListModel.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Builds a page in the layout the parser reads. The title sits in the cfg.surl address before
// "_W0QQ", and the price in the <b> after "Current bid:". The bid count sits in front of " bids"
// in the ViewBids link, and the bidder after "userid=". Time left is always "1 day 2 hours", and
// the end date is followed by " PST". extra goes straight after the script, e.g. a sign-in form.
QByteArray itemPage(const QByteArray& title, const QByteArray& bids, const QByteArray& price, const QByteArray& end,
    const QByteArray& bidder, const QByteArray& extra = {})
{
    return "<html><script>cfg.surl='http://cgi.ebay.com/" + title + "_W0QQitemZ1QQcmdZViewItem';</script>" + extra
        + "<table><tr><td>Current bid:</td><td><b>" + price
        + "</b></td></tr><tr><td>History:</td><td><a href=\"x?ViewBids&amp;item=1\">" + bids
        + " bids</a></td></tr><tr><td>High bidder:</td><td><a href=\"x?userid=" + bidder + "&amp;i=1\">" + bidder
        + "</a></td></tr><tr><td>Time left:</td><td><b>1 day 2 hours</b></td></tr><tr><td>End time:</td><td>" + end
        + " PST</td></tr></table></html>";
}

// Both the pageUrl hook and every server.route use this, so a request for item "11" lands on the
// route for "/item?n=11".
QByteArray pathOf(const QString& item)
{
    return "/item?n=" + item.toLatin1();
}

class ItemUpdaterTest : public ::testing::Test {
protected:
    // Every hook appends to a fixture list, so tests compare whole call sequences in order. The
    // German locale makes end dates come out as day.month.year.
    ItemUpdaterTest()
    {
        transfer.setObjectName(QStringLiteral("iNet"));
        transfer.setTimeoutMs(3000);
        ItemUpdater::Hooks hooks;
        hooks.setStatus = [this](const QString& text) { statuses << text; };
        hooks.setBusy = [this](bool on) { busyCalls << on; };
        hooks.setAutoRefreshEnabled = [this](bool on) { autoRefreshCalls << on; };
        hooks.pageUrl = [this](const QString& item) { return server.url(QString::fromLatin1(pathOf(item))); };
        hooks.renewSignIn = [this] { ++signIns; };
        // The updater is built last because it takes the model, transfer, state and hooks, which
        // must all exist first. Some tests replace it with one that has other hooks.
        updater = std::make_unique<ItemUpdater>(model, transfer, state, hooks);
        updater->setLocale(QLocale(QStringLiteral("de_DE")));
    }

    // One refresh, waited for until its last row is in.
    void refresh(const QString& onlyItem = {})
    {
        updater->refreshRows(onlyItem);
        // refreshRows returns before the pages are in, so this waits until running() is false and
        // fails the test if that does not come within waitUntil's limit of 30.
        EXPECT_TRUE(waitUntil([this] { return !updater->running(); }, 30));
    }

    void addRows(const QStringList& items)
    {
        // New rows start with "?" in their fields, which is also what a failed read puts back.
        for (const QString& item : items)
            model.appendRow(WatchRow::added(item, QStringLiteral("?"), QStringLiteral("?")));
    }

    LoopbackHttpServer server;
    NetworkSession session;
    // Declared after session, which it is built on, so session is built first and destroyed after
    // it. Members are destroyed in reverse order, so updater, declared last, goes first.
    HttpTransfer transfer { session };
    WatchListModel model;
    ProgramState state;
    std::unique_ptr<ItemUpdater> updater;
    QStringList statuses;
    QList<bool> busyCalls;
    QList<bool> autoRefreshCalls;
    int signIns = 0;
};

} // namespace

// Item 22's end date "Feb-30-07" is no real date and comes out as 02.03.2007: February 2007 has 28
// days, so day 30 rolls two days on. DateOrder holds the same moment as yyyyMMddhhmmss, so it
// sorts as text. Each hook sees a pair: updating then ready, auto-refresh off then on, busy on
// then off.
TEST_F(ItemUpdaterTest, FullRefreshFillsEveryRowInTheLocaleDateForm)
{
    addRows({ QStringLiteral("11"), QStringLiteral("22") });
    server.route(pathOf(QStringLiteral("11")),
        HttpResponse::page(itemPage("Blue-Vase", "7", "US $12.50", "Jan-15-07 18:30:00", "anna77")));
    server.route(pathOf(QStringLiteral("22")),
        HttpResponse::page(itemPage("Old-Clock", "0", "US $1.00", "Feb-30-07 12:00:00", "bob")));
    refresh();

    EXPECT_EQ(model.cell(1, Column::Title), QStringLiteral("Blue-Vase"));
    EXPECT_EQ(model.cell(1, Column::Bids), QStringLiteral("7"));
    EXPECT_EQ(model.cell(1, Column::Price), QStringLiteral("US $12.50"));
    EXPECT_EQ(model.cell(1, Column::Ends), QStringLiteral("1 day 2 hours"));
    EXPECT_EQ(model.cell(1, Column::EndTime), QStringLiteral("15.01.2007 18:30:00"));
    EXPECT_EQ(model.cell(1, Column::DateOrder), QStringLiteral("20070115183000"));
    EXPECT_EQ(model.cell(1, Column::HighBidder), QStringLiteral("anna77"));
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
    EXPECT_EQ(model.cell(2, Column::EndTime), QStringLiteral("02.03.2007 12:00:00"));
    EXPECT_EQ(statuses, QStringList({ ItemUpdater::kUpdating, ItemUpdater::kReady }));
    EXPECT_EQ(autoRefreshCalls, QList<bool>({ false, true }));
    EXPECT_EQ(busyCalls, QList<bool>({ true, false }));
}

// Item 2's connection is reset in the middle of its body. That row alone fails, and row 3 after it
// is still fetched.
TEST_F(ItemUpdaterTest, AFailingRowIsMarkedAndTheRefreshGoesOnWithTheRest)
{
    addRows({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    model.setCell(2, Column::EndTime, QStringLiteral("15.01.2007 18:30:00"));
    model.setCell(2, Column::MyMaxBid, QStringLiteral("S: 5.00"));
    model.setCell(2, Column::Colour, QString::number(RowColours::kRed));
    server.route(
        pathOf(QStringLiteral("1")), HttpResponse::page(itemPage("A", "1", "US $1.00", "Jan-15-07 18:30:00", "x")));
    server.route(pathOf(QStringLiteral("2")), HttpResponse::resetMidBody(QByteArray(4000, 'x')));
    server.route(
        pathOf(QStringLiteral("3")), HttpResponse::page(itemPage("C", "3", "US $3.00", "Jan-17-07 18:30:00", "z")));
    refresh();

    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
    for (const Column c : { Column::Title, Column::Bids, Column::Price, Column::Ends, Column::HighBidder })
        EXPECT_EQ(model.cell(2, c), QStringLiteral("?"));
    EXPECT_EQ(model.cell(2, Column::UpdateState), QStringLiteral("P"));
    // A failed row has its fields put back to "?", its colour set to white and a fixed DateOrder.
    // EndTime and the MyMaxBid bid mode keep what they held before.
    EXPECT_EQ(model.cell(2, Column::EndTime), QStringLiteral("15.01.2007 18:30:00")) << "keeps its last text";
    EXPECT_EQ(model.cell(2, Column::DateOrder), QStringLiteral("20000101120000"));
    EXPECT_EQ(model.cell(2, Column::Colour), QString::number(RowColours::kWhite));
    EXPECT_EQ(model.cell(2, Column::MyMaxBid), QStringLiteral("S: 5.00")) << "the bid mode stays";
    EXPECT_EQ(model.cell(3, Column::Title), QStringLiteral("C")) << "rows after the failing one are still read";
    EXPECT_EQ(model.cell(3, Column::UpdateState), QStringLiteral("R"));
    // One failed row is enough to end the refresh on kUpdatingError instead of kReady.
    EXPECT_EQ(statuses, QStringList({ ItemUpdater::kUpdating, ItemUpdater::kUpdatingError }));
    EXPECT_EQ(autoRefreshCalls, QList<bool>({ false, true }));
    EXPECT_EQ(busyCalls, QList<bool>({ true, false }));
    EXPECT_FALSE(updater->running());

    // The failed row waits out a pause before its next try; the others do not.
    EXPECT_FALSE(updater->retries().due(QStringLiteral("2")));
    EXPECT_EQ(updater->retries().failures(QStringLiteral("2")), 1);
    EXPECT_TRUE(updater->retries().due(QStringLiteral("3")));
}

// Each failure doubles the pause from 2000 ms: 2, 4, 8 and 16 s. The next doubling, 32 s, is above
// the 30 s allowed by autoUpdateTicks = 1, so it stays at 30 000. Asking for the item by name
// reads it each time, even during its pause, as the growing count shows. One success sets failures
// back to 0 and makes the item due.
TEST_F(ItemUpdaterTest, RetryPauseGrowsWithEachFailureUpToTheIntervalAndASuccessClearsIt)
{
    addRows({ QStringLiteral("4") });
    bool up = false;
    server.route(pathOf(QStringLiteral("4")), [&](const HttpRequest&) {
        return up ? HttpResponse::page(itemPage("D", "1", "US $1.00", "Jan-15-07 18:30:00", "x"))
                  : HttpResponse::page("<html>This item does not exist</html>");
    });
    state.autoUpdateTicks = 1; // "30 Sec": no pause beyond 30 s
    QList<qint64> pauses;
    for (int i = 0; i < 6; ++i) {
        refresh(QStringLiteral("4"));
        pauses << updater->retries().pauseMs(QStringLiteral("4"));
    }
    EXPECT_EQ(pauses, QList<qint64>({ 2'000, 4'000, 8'000, 16'000, 30'000, 30'000 }));
    up = true;
    refresh(QStringLiteral("4"));
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
    EXPECT_EQ(updater->retries().failures(QStringLiteral("4")), 0);
    EXPECT_TRUE(updater->retries().due(QStringLiteral("4")));
}

// The read time stored for an item is the site time when its page was asked for. siteNow moves 20
// s on while the request is served, yet lastRead keeps the earlier value.
TEST_F(ItemUpdaterTest, AReadRecordsTheSiteTimeItWasAskedFor)
{
    addRows({ QStringLiteral("5"), QStringLiteral("6") });
    const QDateTime asked(QDate(2007, 1, 15), QTime(18, 30, 1));
    QDateTime siteNow = asked;
    // Replaces the fixture's updater with one whose hooks are built by an immediately called
    // lambda: only pageUrl and siteNow are set. siteNow is captured by reference, so the route's
    // change is seen.
    updater = std::make_unique<ItemUpdater>(model, transfer, state, [&] {
        ItemUpdater::Hooks hooks;
        hooks.pageUrl = [this](const QString& item) { return server.url(QString::fromLatin1(pathOf(item))); };
        hooks.siteNow = [&siteNow] { return siteNow; };
        return hooks;
    }());
    server.route(pathOf(QStringLiteral("5")), [&](const HttpRequest&) {
        siteNow = asked.addSecs(20); // the page arrives later; the time asked counts
        return HttpResponse::page(itemPage("E", "1", "US $1.00", "Jan-15-07 18:30:00", "x"));
    });
    server.route(pathOf(QStringLiteral("6")), HttpResponse::page("<html>gone</html>"));
    refresh();
    EXPECT_EQ(updater->readTimes().lastRead(QStringLiteral("5")), std::optional<QDateTime>(asked));
    EXPECT_FALSE(updater->readTimes().lastRead(QStringLiteral("6")).has_value()) << "a failed read is no read";
}

// rowRead gets the item, the page's time left and the monotonic clock before and after the
// download. Here that is 1000 when asked and 1800 when received, because the route moves the clock
// while serving. Item 6's failed read makes no call.
TEST_F(ItemUpdaterTest, AReadHandsOnThePagesTimeLeftWithTheMonotonicTimesOfTheRead)
{
    addRows({ QStringLiteral("5"), QStringLiteral("6") });
    qint64 monotonic = 1'000;
    QStringList reads;
    updater = std::make_unique<ItemUpdater>(model, transfer, state, [&] {
        ItemUpdater::Hooks hooks;
        hooks.pageUrl = [this](const QString& item) { return server.url(QString::fromLatin1(pathOf(item))); };
        hooks.monotonicMs = [&monotonic] { return monotonic; };
        hooks.rowRead = [&reads](const QString& item, const QString& timeLeft, qint64 asked, qint64 received) {
            reads << QStringLiteral("%1 %2 %3 %4").arg(item, timeLeft).arg(asked).arg(received);
        };
        return hooks;
    }());
    server.route(pathOf(QStringLiteral("5")), [&](const HttpRequest&) {
        monotonic = 1'800; // the page is on its way
        return HttpResponse::page(itemPage("E", "1", "US $1.00", "Jan-15-07 18:30:00", "x"));
    });
    server.route(pathOf(QStringLiteral("6")), HttpResponse::page("<html>gone</html>"));
    refresh();
    EXPECT_EQ(reads, QStringList({ QStringLiteral("5 1 day 2 hours 1000 1800") })) << "a failed read hands on nothing";
}

// A page without the fields, and so without an end date, counts as a failed read, not as a row
// with empty fields.
TEST_F(ItemUpdaterTest, APageWithoutAnEndDateFailsTheRow)
{
    addRows({ QStringLiteral("5") });
    server.route(pathOf(QStringLiteral("5")), HttpResponse::page("<html>This item does not exist</html>"));
    refresh(QStringLiteral("5"));
    EXPECT_EQ(model.cell(1, Column::Title), QStringLiteral("?"));
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("P"));
    EXPECT_EQ(statuses.last(), ItemUpdater::kUpdatingError);
}

// An empty list still reports updating then ready, but never switches auto-refresh. Asking for
// item 8, which no row holds, ends on kRecovering with auto-refresh back on and no request. A
// running bid run does not stop rows from being read.
TEST_F(ItemUpdaterTest, EmptyListUnknownItemAndBidRun)
{
    refresh();
    EXPECT_EQ(statuses, QStringList({ ItemUpdater::kUpdating, ItemUpdater::kReady }));
    EXPECT_TRUE(autoRefreshCalls.isEmpty());

    addRows({ QStringLiteral("7") });
    statuses.clear();
    refresh(QStringLiteral("8"));
    EXPECT_EQ(statuses.last(), ItemUpdater::kRecovering);
    EXPECT_EQ(autoRefreshCalls.last(), true);
    EXPECT_TRUE(server.requests().isEmpty());

    // Bid runs count down by themselves: rows are still read meanwhile.
    statuses.clear();
    state.bidRunning = true;
    refresh();
    EXPECT_FALSE(statuses.isEmpty());
    EXPECT_EQ(server.requests().size(), 1);
}

// Row 1, left at U by an earlier read, is read instead of the row asked for. Row 2 is never
// fetched and ends at P.
TEST_F(ItemUpdaterTest, RowLeftUpdatingIsReadBeforeTheRowAskedFor)
{
    addRows({ QStringLiteral("1"), QStringLiteral("2") });
    model.setCell(1, Column::UpdateState, QStringLiteral("U"));
    server.route(
        pathOf(QStringLiteral("1")), HttpResponse::page(itemPage("A", "1", "US $1.00", "Jan-15-07 18:30:00", "x")));
    refresh(QStringLiteral("2"));
    EXPECT_EQ(server.hits(pathOf(QStringLiteral("1"))), 1);
    EXPECT_EQ(server.hits(pathOf(QStringLiteral("2"))), 0);
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
    EXPECT_EQ(model.cell(2, Column::UpdateState), QStringLiteral("P"));
}

// The "PageSignIn" form in the page makes the updater call renewSignIn once, and the page's fields
// are still taken.
TEST_F(ItemUpdaterTest, SignInPageRenewsTheSignInAndIsStillParsed)
{
    addRows({ QStringLiteral("9") });
    server.route(pathOf(QStringLiteral("9")),
        HttpResponse::page(itemPage("A", "1", "US $1.00", "Jan-15-07 18:30:00", "x", "<form name=PageSignIn>")));
    refresh();
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
}

// The route sorts the list while item 1's page is being served. The results must land on the row
// holding each item after the sort, not on the row position when the refresh began.
TEST_F(ItemUpdaterTest, RowsMovedDuringTheDownloadGetTheirOwnPage)
{
    addRows({ QStringLiteral("1"), QStringLiteral("2") });
    server.route(pathOf(QStringLiteral("1")), [this](const HttpRequest&) {
        // The user sorts the list while the first page is on its way.
        model.sortBy(0, Qt::DescendingOrder);
        return HttpResponse::page(itemPage("First", "1", "US $1.00", "Jan-15-07 18:30:00", "x"));
    });
    server.route(pathOf(QStringLiteral("2")),
        HttpResponse::page(itemPage("Second", "2", "US $2.00", "Jan-16-07 18:30:00", "y")));
    refresh();
    EXPECT_EQ(model.cell(model.findRowOfItem(QStringLiteral("1")), Column::Title), QStringLiteral("First"));
    EXPECT_EQ(model.cell(model.findRowOfItem(QStringLiteral("2")), Column::Title), QStringLiteral("Second"));
}

// refreshRows is called again from inside the route, while the first refresh waits for that page.
// It must return without a status and without another fetch, and the outer read must still finish.
TEST_F(ItemUpdaterTest, ARefreshAskedForWhileOneWaitsReturnsAtOnce)
{
    addRows({ QStringLiteral("1") });
    int nestedStatuses = -1;
    server.route(pathOf(QStringLiteral("1")), [&](const HttpRequest&) {
        const qsizetype before = statuses.size();
        updater->refreshRows();
        nestedStatuses = static_cast<int>(statuses.size() - before);
        return HttpResponse::page(itemPage("A", "1", "US $1.00", "Jan-15-07 18:30:00", "x"));
    });
    refresh();
    EXPECT_EQ(nestedStatuses, 0);
    EXPECT_EQ(server.hits(pathOf(QStringLiteral("1"))), 1);
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
}

// The background of the row being read is sampled at each transfer state. The table gives states 3
// and 5 blue, 4 and 6 green, and 7 and 8 yellow. Only states actually seen are checked.
// model.index(0, 0) is the zero-based index of cell row 1.
TEST_F(ItemUpdaterTest, TransferStatesPaintTheRowBeingRead)
{
    addRows({ QStringLiteral("1") });
    server.route(
        pathOf(QStringLiteral("1")), HttpResponse::page(itemPage("A", "1", "US $1.00", "Jan-15-07 18:30:00", "x")));
    QMap<int, quint32> seen;
    QObject::connect(&transfer, &HttpTransfer::stateChanged,
        [&](int s) { seen[s] = numberFromColour(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>()); });
    refresh();
    for (const auto& [transferState, colour] :
        { std::pair { 3, RowColours::kBlue }, { 5, RowColours::kBlue }, { 4, RowColours::kGreen },
            { 6, RowColours::kGreen }, { 7, RowColours::kYellow }, { 8, RowColours::kYellow } }) {
        if (seen.contains(transferState)) {
            EXPECT_EQ(seen.value(transferState), colour) << "state " << transferState;
        }
    }
    // At least one of the two last states must have been seen, so the loop above has checked
    // something.
    EXPECT_TRUE(seen.contains(8) || seen.contains(7));
}

// With autoUpdateTicks = 2, unchecked ticks are not counted. The second checked tick starts a
// refresh and sets the count back to 0. The same holds while a bid run is on.
TEST_F(ItemUpdaterTest, AutoUpdateTicksCountOnlyWhileChecked)
{
    addRows({ QStringLiteral("1") });
    server.route(
        pathOf(QStringLiteral("1")), HttpResponse::page(itemPage("A", "1", "US $1.00", "Jan-15-07 18:30:00", "x")));
    state.autoUpdateTicks = 2;
    updater->autoUpdateTick(false);
    updater->autoUpdateTick(false);
    EXPECT_EQ(updater->autoUpdateTickCount(), 0);
    updater->autoUpdateTick(true);
    EXPECT_FALSE(updater->running());
    updater->autoUpdateTick(true);
    EXPECT_TRUE(updater->running());
    ASSERT_TRUE(waitUntil([this] { return !updater->running(); }, 30));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(updater->autoUpdateTickCount(), 0);

    // A bid run does not hold the automatic refresh back.
    state.bidRunning = true;
    updater->autoUpdateTick(true);
    updater->autoUpdateTick(true);
    EXPECT_EQ(updater->autoUpdateTickCount(), 0);
    ASSERT_TRUE(waitUntil([this] { return !updater->running(); }, 30));
    EXPECT_EQ(server.requests().size(), 2);
}

// Each page is padded with spaces to exactly the given size: a body of kMaxPageBytes is read, and
// one byte more fails the row.
TEST_F(ItemUpdaterTest, APageOverFourMegabytesIsAFailedRead)
{
    const QByteArray page = itemPage("Big", "1", "US $1.00", "Jan-15-07 18:30:00", "x");
    const struct {
        const char* what;
        qint64 bytes;
        bool read;
    } cases[] = {
        { "at the limit", ItemUpdater::kMaxPageBytes, true },
        { "one byte over", ItemUpdater::kMaxPageBytes + 1, false },
        { "twenty megabytes", 20LL * 1024 * 1024, false },
    };
    for (const auto& c : cases) {
        // model.clear and fresh rows give each case a new row 1, unaffected by the case before.
        model.clear();
        addRows({ QStringLiteral("1") });
        // The fields up front, then filler up to the size.
        server.route(pathOf(QStringLiteral("1")), HttpResponse::page(page + QByteArray(c.bytes - page.size(), ' ')));
        statuses.clear();
        refresh();
        EXPECT_EQ(model.cell(1, Column::UpdateState), QLatin1String(c.read ? "R" : "P")) << c.what;
        EXPECT_EQ(model.cell(1, Column::Title), QLatin1String(c.read ? "Big" : "?")) << c.what;
        EXPECT_EQ(statuses.last(), c.read ? ItemUpdater::kReady : ItemUpdater::kUpdatingError) << c.what;
        // Clears the failure left by a failing case, so the next case does not find item 1 still
        // waiting out its pause.
        updater->retries().succeeded(QStringLiteral("1"));
    }
}

// The HTML comment pads item 2's page past kParseInPlaceBytes, so it is parsed without blocking
// the event loop. A zero-delay timer queued when the response completes must run before the fields
// are written, and so sees "?". The fields must then reach the view in one change signal, and only
// for row 2.
TEST_F(ItemUpdaterTest, TheWindowIsServedWhileABigPageIsParsedAndTheRowIsWrittenOnce)
{
    addRows({ QStringLiteral("1"), QStringLiteral("2") });
    // A page too big to be parsed in place (a small one is parsed at once).
    server.route(pathOf(QStringLiteral("2")),
        HttpResponse::page(itemPage("Vase", "3", "US $4.00", "Jan-15-07 18:30:00", "anna77",
            "<!--" + QByteArray(kParseInPlaceBytes, 'x') + "-->")));
    // Something for the window to do as soon as the page is in: it must get
    // its turn before the page's fields reach the row.
    QString titleWhenServed;
    QObject::connect(&transfer, &HttpTransfer::stateChanged, [&](int s) {
        if (s == HttpTransfer::ResponseCompleted)
            QTimer::singleShot(0, [&] { titleWhenServed = model.cell(2, Column::Title); });
    });
    QList<int> rowsTold;
    QList<int> fieldsWrites;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            EXPECT_EQ(from.row(), to.row());
            rowsTold.append(from.row() + 1);
            // Counts a write only when a single signal spans Title through HighBidder for the
            // display role, so cells written one at a time would not count.
            if (roles.contains(Qt::DisplayRole) && from.column() <= columnIndex(Column::Title)
                && to.column() >= columnIndex(Column::HighBidder))
                fieldsWrites.append(from.row() + 1);
        });
    refresh(QStringLiteral("2"));
    EXPECT_EQ(titleWhenServed, QStringLiteral("?"));
    EXPECT_EQ(model.cell(2, Column::Title), QStringLiteral("Vase"));
    EXPECT_EQ(fieldsWrites, QList<int>({ 2 })) << "the read's cells reach the view together";
    EXPECT_TRUE(std::all_of(rowsTold.begin(), rowsTold.end(), [](int row) { return row == 2; }))
        << "only the row being read is told of";
}

// Item 1's page never arrives, so refreshRows returns with the refresh still running and row 1 at
// U. Item 2 is not asked for in the meantime.
TEST_F(ItemUpdaterTest, TheRefreshReturnsWhileAPageIsOnItsWay)
{
    addRows({ QStringLiteral("1"), QStringLiteral("2") });
    server.route(pathOf(QStringLiteral("1")), HttpResponse::hang());
    server.route(
        pathOf(QStringLiteral("2")), HttpResponse::page(itemPage("Two", "2", "US $2.00", "Jan-16-07 18:30:00", "y")));
    updater->refreshRows();
    EXPECT_TRUE(updater->running());
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("U"));
    EXPECT_EQ(statuses, QStringList { ItemUpdater::kUpdating });
    ASSERT_TRUE(waitUntil([this] { return server.hits(pathOf(QStringLiteral("1"))) == 1; }, 10));
    EXPECT_EQ(server.hits(pathOf(QStringLiteral("2"))), 0) << "one page at a time";

    // The row whose page is on its way goes; the refresh goes on with the next.
    model.removeRowAt(1);
    // Cancelling ends the hanging transfer. The updater then finds its row gone and goes on to
    // item 2, which becomes cell row 1.
    transfer.cancel();
    ASSERT_TRUE(waitUntil([this] { return !updater->running(); }, 30));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.cell(1, Column::Title), QStringLiteral("Two"));
    EXPECT_EQ(statuses.last(), ItemUpdater::kReady);
}

// Once the program is ending, cancelling the transfer stops the refresh: item 2 is never asked
// for, no status follows, and row 1 stays at U.
TEST_F(ItemUpdaterTest, AnEndingProgramStopsTheRefreshWithThePageOnItsWay)
{
    addRows({ QStringLiteral("1"), QStringLiteral("2") });
    server.route(pathOf(QStringLiteral("1")), HttpResponse::hang());
    updater->refreshRows();
    ASSERT_TRUE(waitUntil([this] { return server.hits(pathOf(QStringLiteral("1"))) == 1; }, 10));
    Lifecycle::beginEnding();
    transfer.cancel();
    const bool stopped = waitUntil([this] { return !updater->running(); }, 30);
    // Reset before the assert, so a failed assert cannot leave the ending state set for later
    // tests.
    Lifecycle::resetForTests();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(server.hits(pathOf(QStringLiteral("2"))), 0);
    EXPECT_EQ(statuses, QStringList { ItemUpdater::kUpdating }) << "nothing more is written";
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("U"));
}

// pageUrlsForRefresh is called once as each refresh starts, and the function it returns gives
// every row's address for that refresh. Three rows give one call, and the second refresh gives the
// second call.
TEST_F(ItemUpdaterTest, TheAddressesForARefreshAreTakenOnceAsItStarts)
{
    addRows({ QStringLiteral("41"), QStringLiteral("42"), QStringLiteral("43") });
    for (const char* item : { "41", "42", "43" })
        server.route(pathOf(QString::fromLatin1(item)),
            HttpResponse::page(itemPage("Lamp", "2", "US $4.00", "Jan-15-07 18:30:00", "x")));
    int asked = 0;
    QStringList addresses;
    ItemUpdater::Hooks hooks;
    hooks.pageUrlsForRefresh = [&] {
        ++asked;
        // What a change of the stored addresses during the refresh would do: nothing until the next one.
        return [this, &addresses](const QString& item) {
            addresses << item;
            return server.url(QString::fromLatin1(pathOf(item)));
        };
    };
    // A second updater on the fixture's model, transfer and state, with only this hook set; the
    // fixture's updater is not started here.
    ItemUpdater perRefresh(model, transfer, state, hooks);
    perRefresh.refreshRows();
    ASSERT_TRUE(waitUntil([&] { return !perRefresh.running(); }, 30));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(addresses, QStringList({ QStringLiteral("41"), QStringLiteral("42"), QStringLiteral("43") }));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(model.cell(row, Column::UpdateState), QStringLiteral("R")) << row;
    perRefresh.refreshRows(QStringLiteral("42"));
    ASSERT_TRUE(waitUntil([&] { return !perRefresh.running(); }, 30));
    EXPECT_EQ(asked, 2);
}
