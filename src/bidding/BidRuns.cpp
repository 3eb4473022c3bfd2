#include "bidding/BidRuns.h"

#include "watchlist/WatchListModel.h"

namespace quillet {

BidRuns::BidRuns(WatchListModel& model, bool& bidRunning, const Clock& clock, Hooks hooks)
    : m_model(model)
    , m_bidRunning(bidRunning)
    , m_clock(clock)
    , m_hooks(std::move(hooks))
{
}

bool BidRuns::request(const BidRequest& request)
{
    if (m_hooks.ending() || m_items.contains(request.item))
        return false;
    m_items.insert(request.item);
    m_bidRunning = true;
    BidRequest named = request;
    if (named.run.isEmpty())
        named.run = request.item + QLatin1Char('-') + m_clock.localNow().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    m_hooks.post([this, named] { start(named); });
    return true;
}

int BidRuns::rowOfItem(const QString& item) const
{
    for (int row = m_model.rowCount(); row >= 1; --row) {
        if (m_model.cell(row, Column::Item) == item)
            return row;
    }
    return 0;
}

void BidRuns::start(const BidRequest& request)
{
    if (m_hooks.ending()) {
        m_items.remove(request.item);
        m_bidRunning = !m_items.isEmpty();
        return;
    }
    m_hooks.setBidStatus(QString::fromLatin1(kStartingStatus));
    m_hooks.purgeCache();
    m_hooks.closeBidDialog();
    m_hooks.releaseOnTop();
    if (m_hooks.showBrowserDuringRuns())
        m_hooks.showBrowser();
    if (!m_hooks.placeBid) {
        PlacementOutcome none;
        none.failure = QStringLiteral("no browser to bid with");
        finish(request, none);
        return;
    }
    m_hooks.placeBid(request, [this, request](const PlacementOutcome& outcome) { finish(request, outcome); });
}

void BidRuns::finish(const BidRequest& request, const PlacementOutcome& outcome)
{
    m_items.remove(request.item);
    m_bidRunning = !m_items.isEmpty();
    const int row = rowOfItem(request.item);
    if (outcome.backToArmed) {
        if (row)
            m_model.setMaxBid(row, MaxBid(BidMode::Snipe, request.amount));
        if (m_items.isEmpty())
            m_hooks.hideBrowser();
        m_hooks.setBidStatus(outcome.status);
        if (m_hooks.saveList)
            m_hooks.saveList();
        // A run cut short leaves its line; one for an auction further away does not.
        if (outcome.result)
            m_hooks.record(recordOf(request, outcome, request.amount));
        return;
    }

    // The list may have been sorted or shortened during the run: results go
    // to the row of the item, wherever it is now, and nowhere when it is gone.
    if (outcome.completed) {
        if (row)
            m_model.setUpdateState(row, UpdateState::Pending);
        if (m_items.isEmpty())
            m_hooks.hideBrowser();
    }
    m_hooks.setBidStatus(outcome.status.isEmpty() ? QString::fromLatin1(kEndedStatus) : outcome.status);
    const QString amount = outcome.amount.isEmpty() ? request.amount : outcome.amount;
    // A bid the user took back keeps the mode the user chose.
    const bool takenBack = outcome.result == BidResult::Cancelled
        && !(row && m_model.row(row).maxBid().prefixed() && m_model.row(row).maxBid().mode() == BidMode::Bid);
    if (row && outcome.backToWatch)
        m_model.setMaxBid(row, MaxBid(BidMode::Watch, amount));
    else if (row && !takenBack)
        m_model.setMaxBid(row, MaxBid(BidMode::Ended, amount));

    // The row's end is on disk before the journal's line that settles the
    // run: a program stopped in between finds the run unsettled, never a row
    // to arm again for a bid that went.
    if (m_hooks.saveList)
        m_hooks.saveList();
    m_hooks.record(recordOf(request, outcome, amount));
    if (!outcome.rowNote.isEmpty())
        m_model.setNote(request.item, outcome.rowNote);
}

BidRecord BidRuns::recordOf(const BidRequest& request, const PlacementOutcome& outcome, const QString& amount) const
{
    BidRecord record;
    record.localTime = outcome.submittedAt.isValid() ? outcome.submittedAt : m_clock.localNow();
    record.siteTime = m_hooks.siteTimeOf(record.localTime);
    record.item = request.item;
    record.amount = amount;
    record.sniping = request.sniping;
    record.lateSeconds = request.lateSeconds;
    record.run = request.run;
    record.confirmationFound = outcome.confirmationFound;
    record.confirmationLeft = outcome.confirmationLeft || outcome.confirmationSubmitted;
    record.confirmationSubmitted = outcome.confirmationSubmitted;
    record.answerTitle = outcome.answerTitle;
    record.failure = outcome.failure;
    record.note = outcome.note;
    record.result = outcome.result.value_or(BidResult::Failed);
    return record;
}

} // namespace quillet
