#include "watchlist/ItemUpdater.h"

#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/ParsedItemPage.h"
#include "watchlist/ReadFailure.h"
#include "watchlist/WatchListModel.h"

#include <QPointer>
#include <algorithm>

namespace quillet {

const QString ItemUpdater::kUpdating = QStringLiteral(" Updating ...");
const QString ItemUpdater::kReady = QStringLiteral(" Ready ");
const QString ItemUpdater::kUpdatingError = QStringLiteral(" Updating Error... ");
const QString ItemUpdater::kRecovering = QStringLiteral(" Recovering from Error... ");

ItemUpdater::ItemUpdater(
    WatchListModel& model, HttpTransfer& itemPageTransfer, const ProgramState& state, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_itemPages(itemPageTransfer)
    , m_state(state)
    , m_hooks(std::move(hooks))
{
    m_lanes.push_back({ &m_itemPages, {} });
    watchLane(0);
}

void ItemUpdater::addItemPageTransfer(HttpTransfer& transfer)
{
    m_lanes.push_back({ &transfer, {} });
    watchLane(static_cast<int>(m_lanes.size()) - 1);
}

void ItemUpdater::watchLane(int lane)
{
    HttpTransfer& transfer = *m_lanes[static_cast<size_t>(lane)].transfer;
    transfer.setMaxBodyBytes(kMaxPageBytes);
    connect(&transfer, &HttpTransfer::stateChanged, this, [this, lane](int state) { onTransferState(lane, state); });
}

void ItemUpdater::refreshRows(const QString& onlyItem)
{
    // Bid runs go on by themselves: rows are read while they count down.
    // A refresh asked for while another one waits for its page returns at once.
    if (m_running)
        return;
    m_running = true;
    status(kUpdating);
    busy(true);

    int first = 1;
    int last = m_model.rowCount();
    if (!onlyItem.isEmpty()) {
        QString item = onlyItem;
        if (const int stuck = m_model.findUpdatingRow())
            item = m_model.cell(stuck, Column::Item);
        first = last = m_model.findRowOfItem(item);
    }

    if (m_model.rowCount() == 0) {
        busy(false);
        status(kReady);
        m_running = false;
        return;
    }
    autoRefresh(false);
    if (first == 0) {
        // The item asked for is not on the list.
        finish(kRecovering);
        return;
    }
    // Rows are read by item number: the list may be sorted, added to or
    // shortened while a page is on its way, and each page must land in
    // the row it belongs to.
    m_itemsToRead.clear();
    m_pageUrl = m_hooks.pageUrlsForRefresh ? m_hooks.pageUrlsForRefresh() : m_hooks.pageUrl;
    for (int i = first; i <= last; ++i)
        m_itemsToRead << m_model.cell(i, Column::Item);
    m_readFailed = false;
    ++m_refreshNumber;
    readNextRows();
}

// Asks for the pages of the next rows still on the list, one on each idle
// transfer; ends the refresh when none is left and every page is in. A row
// removed meanwhile is skipped.
void ItemUpdater::readNextRows()
{
    // An ending program asks for nothing more; the pages on their way stop the refresh.
    if (Lifecycle::ending())
        return;
    for (size_t lane = 0; lane < m_lanes.size() && !m_itemsToRead.isEmpty(); ++lane) {
        Lane& idle = m_lanes[lane];
        if (!idle.item.isEmpty() || idle.transfer->busy())
            continue;
        QString item;
        int position = 0;
        while (position == 0 && !m_itemsToRead.isEmpty()) {
            item = m_itemsToRead.takeFirst();
            position = m_model.findRowOfItem(item);
        }
        if (position == 0)
            break;
        m_model.setUpdateState(position, UpdateState::Updating);
        const QDateTime askedAt = m_hooks.siteNow ? m_hooks.siteNow() : QDateTime::currentDateTime();
        idle.item = item;
        // Every transfer ends as the first one does.
        idle.transfer->setTimeoutMs(m_itemPages.timeoutMs());
        const qint64 askedAtMs = monotonicMs();
        idle.transfer->start(m_pageUrl ? m_pageUrl(item) : QString(),
            [self = QPointer<ItemUpdater>(this), lane = static_cast<int>(lane), refresh = m_refreshNumber, item,
                askedAt, askedAtMs](const HttpTransfer::Result& page) {
                if (self && self->m_refreshNumber == refresh)
                    self->pageArrived(lane, { item, page, askedAt, askedAtMs, self->monotonicMs() });
            });
    }
    const bool onTheirWay
        = std::any_of(m_lanes.begin(), m_lanes.end(), [](const Lane& l) { return !l.item.isEmpty(); });
    if (m_running && m_itemsToRead.isEmpty() && !onTheirWay && m_arrivals.empty() && !m_taking)
        endRefresh();
}

void ItemUpdater::pageArrived(int lane, const Arrival& arrival)
{
    m_lanes[static_cast<size_t>(lane)].item.clear();
    m_arrivals.push_back(arrival);
    takeArrivals();
}

// Writes the rows of the pages in, in the order they came. Not re-entered: a
// page that comes while a big one is parsed waits for the loop below.
void ItemUpdater::takeArrivals()
{
    if (m_taking)
        return;
    m_taking = true;
    while (!m_arrivals.empty()) {
        // The next page is asked for before this one is parsed: the site works while the program does.
        readNextRows();
        const Arrival arrival = std::move(m_arrivals.front());
        m_arrivals.pop_front();
        const RowOutcome outcome
            = takeRow(arrival.item, arrival.page, arrival.askedAt, arrival.askedAtMs, arrival.receivedAtMs);
        if (outcome == RowOutcome::Stopped) {
            // The program is ending: the flow stops here, nothing more is written.
            ++m_refreshNumber;
            m_itemsToRead.clear();
            m_arrivals.clear();
            for (Lane& other : m_lanes) {
                other.item.clear();
                other.transfer->cancel();
            }
            m_running = false;
            m_taking = false;
            return;
        }
        m_readFailed |= outcome == RowOutcome::Failed;
    }
    m_taking = false;
    readNextRows();
}

void ItemUpdater::endRefresh()
{
    if (m_readFailed) {
        finish(kUpdatingError);
        return;
    }
    autoRefresh(true);
    busy(false);
    status(kReady);
    m_running = false;
}

// Writes one row from its page. A failed row is marked and the refresh goes
// on with the next; Stopped when the program is ending.
ItemUpdater::RowOutcome ItemUpdater::takeRow(const QString& item, const HttpTransfer::Result& page,
    const QDateTime& askedAt, qint64 askedAtMs, qint64 receivedAtMs)
{
    if (page.cancelled && Lifecycle::ending())
        return RowOutcome::Stopped;
    if (!page.ok)
        return markFailed(item, m_model.findRowOfItem(item), page) ? RowOutcome::Failed : RowOutcome::Read;
    // Decoding and cutting a big page take a while: such a page is parsed aside while the window is served.
    const std::optional<ParsedItemPage> parsed = parseItemPageInPlaceOrAside(page.body);
    if (!parsed || Lifecycle::ending())
        return RowOutcome::Stopped;
    if (parsed->asksForSignIn && m_hooks.renewSignIn) {
        m_hooks.renewSignIn();
        if (Lifecycle::ending())
            return RowOutcome::Stopped;
    }
    const int position = m_model.findRowOfItem(item);
    if (position == 0)
        return RowOutcome::Read;
    if (!parsed->end)
        return markFailed(item, position, page) ? RowOutcome::Failed : RowOutcome::Read;

    // The whole row at once: the view hears of it once.
    const ItemPageFields& f = parsed->fields;
    const QDateTime& end = *parsed->end;
    m_model.setCells(position,
        { { Column::Title, f.title }, { Column::Bids, f.bids }, { Column::Price, f.price },
            { Column::Ends, f.timeLeft }, { Column::EndTime, DateText::toCellText(end, m_locale) },
            { Column::UpdateState, QString::fromLatin1(UpdateLetter::kRead) },
            { Column::DateOrder, DateText::toDateOrder(end) }, { Column::HighBidder, f.highBidder } });
    m_retries.succeeded(item);
    m_readTimes.record(item, askedAt);
    if (m_hooks.rowRead)
        m_hooks.rowRead(item, f.timeLeft, askedAtMs, receivedAtMs);
    return RowOutcome::Read;
}

qint64 ItemUpdater::monotonicMs() const
{
    return m_hooks.monotonicMs ? m_hooks.monotonicMs() : qint64(0);
}

// Marks a row whose read failed, with the reason page gives, and starts its pause before the next try.
// False when the row is no longer on the list.
bool ItemUpdater::markFailed(const QString& item, int position, const HttpTransfer::Result& page)
{
    if (position < 1 || position > m_model.rowCount())
        return false;
    m_model.markReadFailed(position, readFailureReason(page, m_itemPages.timeoutMs()));
    m_retries.setCeilingMs(retryCeilingForTicks(m_state.autoUpdateTicks));
    m_retries.failed(item);
    return true;
}

void ItemUpdater::finish(const QString& statusText)
{
    autoRefresh(true);
    busy(false);
    status(statusText);
    m_running = false;
}

void ItemUpdater::onTransferState(int lane, int state)
{
    // The row being read, found by its number rather than by a scan of the list.
    const int row = m_model.findRowOfItem(m_lanes[static_cast<size_t>(lane)].item);
    if (row == 0 || m_model.row(row).updateState() != UpdateState::Updating)
        return;
    switch (state) {
    case HttpTransfer::ResolvingHost:
    case HttpTransfer::HostResolved:
    case HttpTransfer::Disconnecting:
    case HttpTransfer::Disconnected:
        m_model.highlightRow(row, m_model.row(row).colour());
        break;
    case HttpTransfer::Connecting:
    case HttpTransfer::Requesting:
        m_model.highlightRow(row, RowColours::kBlue);
        break;
    case HttpTransfer::Connected:
    case HttpTransfer::RequestSent:
        m_model.highlightRow(row, RowColours::kGreen);
        break;
    case HttpTransfer::ReceivingResponse:
    case HttpTransfer::ResponseReceived:
        m_model.highlightRow(row, RowColours::kYellow);
        break;
    default:
        break;
    }
}

void ItemUpdater::autoUpdateTick(bool autoUpdateChecked)
{
    if (!autoUpdateChecked)
        return;
    ++m_autoUpdateTickCount;
    if (m_autoUpdateTickCount >= m_state.autoUpdateTicks) {
        m_autoUpdateTickCount = 0;
        refreshRows();
    }
}

void ItemUpdater::status(const QString& text)
{
    if (m_hooks.setStatus)
        m_hooks.setStatus(text);
}

void ItemUpdater::busy(bool on)
{
    if (m_hooks.setBusy)
        m_hooks.setBusy(on);
}

void ItemUpdater::autoRefresh(bool on)
{
    if (m_hooks.setAutoRefreshEnabled)
        m_hooks.setAutoRefreshEnabled(on);
}

} // namespace quillet
