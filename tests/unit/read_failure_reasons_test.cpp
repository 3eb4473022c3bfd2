// A row whose item page gave nothing keeps the reason for its tooltip, read
// through the real update cycle from a loopback site; the next good read
// takes it away.
#include "common/PlainToolTip.h"
#include "common/ProgramState.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/NetworkSession.h"
#include "support/EventWait.h"
#include "support/LoopbackHttpServer.h"
#include "watchlist/ItemUpdater.h"
#include "watchlist/ReadFailure.h"
#include "watchlist/WatchListModel.h"

#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// A small item page holding a current bid, a bid count, a high bidder, the time left and an end
// time, which is enough for the read of row 14 to succeed.
QByteArray itemPage()
{
    return "<html><script>cfg.surl='http://cgi.ebay.com/Lamp_W0QQitemZ1QQcmdZViewItem';</script>"
           "<table><tr><td>Current bid:</td><td><b>US $5.00</b></td></tr>"
           "<tr><td>History:</td><td><a href=\"x?ViewBids&amp;item=1\">2 bids</a></td></tr>"
           "<tr><td>High bidder:</td><td><a href=\"x?userid=bob&amp;i=1\">bob</a></td></tr>"
           "<tr><td>Time left:</td><td><b>1 day 2 hours</b></td></tr>"
           "<tr><td>End time:</td><td>Jan-15-07 18:30:00 PST</td></tr></table></html>";
}

// Each item number gets its own server path, so each row can be given a different answer.
QByteArray pathOf(const QString& item)
{
    return "/item?n=" + item.toLatin1();
}

} // namespace

// Four rows are read in one refresh: a 404, a page reporting an invalid item, a hang past the
// timeout, and a good page. Each failed row keeps its reason, readable through readFailure,
// through the Title cell's tooltip and through the row mark.
TEST(ReadFailureReasons, EachFailedRowTellsWhyAndAGoodReadClearsIt)
{
    LoopbackHttpServer server;
    NetworkSession session;
    HttpTransfer transfer { session };
    // The 1000 ms timeout ends the hanging case quickly and sets the expected text "no answer
    // within 1 s".
    transfer.setTimeoutMs(1000);
    WatchListModel model;
    ProgramState state;
    ItemUpdater::Hooks hooks;
    hooks.pageUrl = [&](const QString& item) { return server.url(QString::fromLatin1(pathOf(item))); };
    ItemUpdater updater(model, transfer, state, hooks);

    HttpResponse missing = HttpResponse::page("<html>Not found</html>");
    missing.status = 404;
    const struct {
        const char* item;
        HttpResponse answer;
        const char* reason; // empty: read well
    } cases[] = {
        { "11", missing, "The item page could not be read: HTTP 404" },
        { "12", HttpResponse::page("<html><h1>Invalid Item</h1></html>"), "no auction with this number" },
        { "13", HttpResponse::hang(), "no answer within 1 s" },
        { "14", HttpResponse::page(itemPage()), "" },
    };
    for (const auto& c : cases) {
        model.appendRow(WatchRow::added(QString::fromLatin1(c.item), QStringLiteral("?"), QStringLiteral("?")));
        server.route(pathOf(QString::fromLatin1(c.item)), c.answer);
    }
    updater.refreshRows();
    // refreshRows returns before the reads finish, so the test waits until the updater is no
    // longer running.
    ASSERT_TRUE(waitUntil([&] { return !updater.running(); }, 30));

    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        // Rows were appended in case order, so row i belongs to cases[i].
        const QModelIndex cell = model.index(i, columnIndex(Column::Title));
        const QString reason = QString::fromLatin1(c.reason);
        EXPECT_EQ(model.readFailure(QString::fromLatin1(c.item)), reason) << c.item;
        // The expected tooltip is the reason passed through plainToolTip. For the good read, both
        // sides are built from an empty reason.
        EXPECT_EQ(model.data(cell, Qt::ToolTipRole).toString(), plainToolTip(reason)) << c.item;
        EXPECT_EQ(model.data(cell, WatchListModel::RowMarkRole).toInt(),
            int(reason.isEmpty() ? RowMark::None : RowMark::ReadFailed))
            << c.item;
    }

    // The site answers again: the next read of the row takes the reason away.
    server.route(pathOf(QStringLiteral("11")), HttpResponse::page(itemPage()));
    // Passing one item number refreshes only that row.
    updater.refreshRows(QStringLiteral("11"));
    ASSERT_TRUE(waitUntil([&] { return !updater.running(); }, 30));
    EXPECT_EQ(model.cell(1, Column::UpdateState), QStringLiteral("R"));
    EXPECT_TRUE(model.readFailure(QStringLiteral("11")).isEmpty());
    // Once the reason is cleared, row 0 (item 11) has no tooltip at all: the data is invalid, not
    // an empty string.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 0), WatchListModel::RowMarkRole).toInt(), int(RowMark::None));
}

// readFailureReason builds its text from the result. A transfer error is quoted after a fixed
// prefix. A timeout is given as the limit in whole seconds (60 000 ms becomes "60 s") instead of
// its error text. A completed transfer with a failing status names the HTTP code.
TEST(ReadFailureReasons, ATransferThatBroughtNoPageNamesItsError)
{
    HttpTransfer::Result broken;
    broken.error = QStringLiteral("Connection refused");
    EXPECT_EQ(readFailureReason(broken, 30'000), QStringLiteral("The item page could not be read: Connection refused"));
    HttpTransfer::Result slow;
    slow.timedOut = true;
    slow.error = QStringLiteral("The transfer timed out");
    EXPECT_EQ(readFailureReason(slow, 60'000), QStringLiteral("no answer within 60 s"));
    HttpTransfer::Result serverError;
    serverError.ok = true;
    serverError.httpStatus = 503;
    EXPECT_EQ(readFailureReason(serverError, 60'000), QStringLiteral("The item page could not be read: HTTP 503"));
}
