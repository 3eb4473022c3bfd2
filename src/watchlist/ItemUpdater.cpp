#include "watchlist/ItemUpdater.h"

#include "common/DateText.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "retrieval/HttpTransfer.h"
#include "retrieval/ParsedItemPage.h"
#include "watchlist/ReadFailure.h"
#include "watchlist/WatchListModel.h"

#include <QPointer>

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
    m_itemPages.setMaxBodyBytes(kMaxPageBytes);
    connect(&m_itemPages, &HttpTransfer::stateChanged, this, &ItemUpdater::onTransferState);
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
    readNextRow();
}

// Asks for the page of the next row still on the list; ends the refresh when
// none is left. A row removed meanwhile is skipped.
void ItemUpdater::readNextRow()
{
    while (!m_itemsToRead.isEmpty()) {
        const QString item = m_itemsToRead.takeFirst();
        const int position = m_model.findRowOfItem(item);
        if (position == 0)
            continue;
        m_model.setUpdateState(position, UpdateState::Updating);
        const QDateTime askedAt = m_hooks.siteNow ? m_hooks.siteNow() : QDateTime::currentDateTime();
        m_readingItem = item;
        const qint64 askedAtMs = monotonicMs();
        m_itemPages.start(m_pageUrl ? m_pageUrl(item) : QString(),
            [self = QPointer<ItemUpdater>(this), item, askedAt, askedAtMs](const HttpTransfer::Result& page) {
                if (self)
                    self->takePage(item, page, askedAt, askedAtMs);
            });
        return;
    }
    endRefresh();
}

void ItemUpdater::takePage(
    const QString& item, const HttpTransfer::Result& page, const QDateTime& askedAt, qint64 askedAtMs)
{
    const qint64 receivedAtMs = monotonicMs();
    m_readingItem.clear();
    const RowOutcome outcome = takeRow(item, page, askedAt, askedAtMs, receivedAtMs);
    if (outcome == RowOutcome::Stopped) {
        // The program is ending: the flow stops here, nothing more is written.
        m_itemsToRead.clear();
        m_running = false;
        return;
    }
    m_readFailed |= outcome == RowOutcome::Failed;
    readNextRow();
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

void ItemUpdater::onTransferState(int state)
{
    // The row being read, found by its number rather than by a scan of the list.
    const int row = m_model.findRowOfItem(m_readingItem);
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
