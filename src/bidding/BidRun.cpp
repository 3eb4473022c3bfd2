/*
 * Serialises bid runs through a queue: request appends and posts startNext, which starts the front
 * run only when no run, renewal or download holds the browser and the program is not ending. A run
 * flips the shared bidRunning flag, blocks in placeBid while events keep being served, then writes
 * its results to the item's current row and hands a journal record to the record hook. Whoever
 * frees the browser calls browserFreed so the queue moves on.
 */
#include "bidding/BidRun.h"

#include "watchlist/WatchListModel.h"

namespace quillet {

BidRun::BidRun(WatchListModel& model, bool& bidRunning, const Clock& clock, Hooks hooks)
    : m_model(model)
    , m_bidRunning(bidRunning)
    , m_clock(clock)
    , m_hooks(std::move(hooks))
{
}

void BidRun::request(const BidRequest& request)
{
    // Once the program is ending, new requests are dropped instead of queued.
    if (m_hooks.ending())
        return;
    m_waiting.push_back(request);
    postStartNext();
}

bool BidRun::browserInUse() const
{
    return m_bidRunning || !m_waiting.empty() || m_hooks.otherFlowBusy();
}

void BidRun::browserFreed()
{
    if (!m_waiting.empty())
        postStartNext();
}

void BidRun::postStartNext()
{
    // Posting, not calling, keeps a run from starting inside the caller's handler.
    m_hooks.post([this] { startNext(); });
}

void BidRun::startNext()
{
    if (m_hooks.ending()) {
        // Waiting runs are discarded so nothing starts during shutdown.
        m_waiting.clear();
        return;
    }
    // A run or a renewal already drives the browser; its end posts us again.
    if (m_waiting.empty() || m_bidRunning || m_hooks.otherFlowBusy())
        return;
    // Copied before the pop, which would invalidate a reference to the front.
    const BidRequest next = m_waiting.front();
    m_waiting.pop_front();
    run(next);
    // Runs left waiting get another post, since nothing else would start them.
    if (!m_waiting.empty())
        postStartNext();
}

int BidRun::rowOfItem(const QString& item) const
{
    // Rows are numbered from 1; the search runs from the last row, so a duplicated item yields its
    // lowest row, and 0 means not found.
    for (int row = m_model.rowCount(); row >= 1; --row) {
        if (m_model.cell(row, Column::Item) == item)
            return row;
    }
    return 0;
}

void BidRun::run(const BidRequest& request)
{
    m_bidRunning = true;
    m_hooks.setBidStatus(QString::fromLatin1(kStartingStatus));
    m_hooks.purgeCache();
    m_hooks.closeBidDialog();
    m_hooks.releaseOnTop();
    if (m_hooks.showBrowserDuringRuns())
        m_hooks.showBrowser();

    PlacementOutcome outcome;
    if (m_hooks.placeBid)
        outcome = m_hooks.placeBid(request);
    else
        outcome.failure = QStringLiteral("no browser to bid with");

    // The list may have been sorted or shortened during the run: results go
    // to the row of the item, wherever it is now, and nowhere when it is gone.
    if (outcome.completed) {
        if (const int row = rowOfItem(request.item))
            m_model.setCell(row, Column::UpdateState, QString::fromLatin1(UpdateLetter::kPending));
        m_hooks.hideBrowser();
    }
    // Cleared before recording so the record hook already sees the browser as free.
    m_bidRunning = false;
    m_hooks.setBidStatus(QString::fromLatin1(kEndedStatus));
    if (const int row = rowOfItem(request.item))
        m_model.setCell(row, Column::MyMaxBid, QString::fromLatin1(BidPrefix::kEnded) + request.amount);

    BidRecord record;
    // Time of the submission when one happened, else the end of the run.
    record.localTime = outcome.submittedAt.isValid() ? outcome.submittedAt : m_clock.localNow();
    // siteOffset is added in seconds: a local 12:00:00 with an offset of 3 hours gives a site time
    // of 15:00:00.
    record.siteTime = record.localTime.addSecs(m_hooks.siteOffset());
    record.item = request.item;
    record.amount = request.amount;
    record.sniping = request.sniping;
    record.lateSeconds = request.lateSeconds;
    record.confirmationFound = outcome.confirmationFound;
    record.confirmationSubmitted = outcome.confirmationSubmitted;
    record.answerTitle = outcome.answerTitle;
    record.failure = outcome.failure;
    m_hooks.record(record);
}

} // namespace quillet
