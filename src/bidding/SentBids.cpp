/*
 * Each run being followed is kept in m_followed under its run id, with its own single-shot timer
 * that calls check. check reads the item page, itemRead may then read the bid history, and decide
 * either journals a line through the record hook, schedules another round through again, or drops
 * the run. A run whose bid the site answered waits for the end and then gets a Result line from
 * judged; any other run is judged by judgeSentBid. Each step looks the run up again by id, because
 * the run may have been removed while a reply was pending.
 */
#include "bidding/SentBids.h"

#include "bidding/AuctionEndResult.h"
#include "common/Windows1252.h"
#include "retrieval/NetworkSession.h"
#include "retrieval/ParsedItemPage.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace quillet {

namespace {

// A page is small; no more than this is read of it.
constexpr qint64 kPageMaxBytes = 4LL * 1024 * 1024;

// Only a reply with no network error and status 200 gives a body; error pages, redirects and
// timeouts count as unread. No more than kPageMaxBytes is taken from it.
std::optional<QByteArray> bodyOf(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return std::nullopt;
    return reply->read(kPageMaxBytes);
}

} // namespace

SentBids::SentBids(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

SentBids::~SentBids() = default;

// A line without a run id, or a run already followed, is ignored, so a second call adds no second
// timer and does not reset the count of tries.
void SentBids::follow(const BidRecord& last)
{
    if (last.run.isEmpty() || m_followed.contains(last.run))
        return;
    auto followed = std::make_shared<Followed>();
    followed->last = last;
    // Every kind other than Sending counts as Unanswered; for an answered run, decide never looks
    // at sent.
    followed->sent = last.kind == RecordKind::Sending ? SentRecord::MayHaveLeft : SentRecord::Unanswered;
    followed->answered = awaitsResult(last);
    followed->timer = std::make_unique<QTimer>();
    followed->timer->setSingleShot(true);
    const QString run = last.run;
    // The timer carries only the run id, so a timeout after the run was removed finds nothing in
    // check.
    connect(followed->timer.get(), &QTimer::timeout, this, [this, run] { check(run); });
    m_followed.insert(run, followed);
    if (followed->answered) {
        const std::optional<QDateTime> end = m_hooks.rowEnd ? m_hooks.rowEnd(last.item) : std::nullopt;
        const QDateTime now = m_hooks.siteNow();
        // With the end 10 s away this waits 10000 + 5000 = 15000 ms. An end already past gives a
        // negative delay, which again raises to kAfterEndMs.
        again(run, end ? now.msecsTo(*end) + kAfterEndMs : kRetryMs);
        return;
    }
    check(run);
}

// Won, Lost, NoAnswer and the other results leave nothing to wait for. Only a high bidder or
// outbid answer to a confirmation the site took is followed to the end.
bool SentBids::awaitsResult(const BidRecord& last)
{
    return last.kind == RecordKind::Run && !last.run.isEmpty() && last.confirmationSubmitted
        && (last.result == BidResult::HighBidder || last.result == BidResult::Outbid);
}

QNetworkReply* SentBids::get(const QString& url)
{
    QNetworkRequest request { QUrl(url) };
    // AlwaysNetwork keeps a cached copy from ever standing in for what the site shows now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kReadBoundMs);
    return m_hooks.session->manager().get(request);
}

void SentBids::check(const QString& run)
{
    const std::shared_ptr<Followed> followed = m_followed.value(run);
    if (!followed)
        return;
    // The previous round's reads are cleared, so a read that fails this time is not judged from
    // old pages.
    followed->item.reset();
    followed->history.reset();
    followed->end = m_hooks.rowEnd ? m_hooks.rowEnd(followed->last.item) : std::nullopt;
    // With nothing to read from, decide judges the run as if the page were unreadable.
    if (!m_hooks.session || !m_hooks.itemPageUrl) {
        decide(run, std::nullopt);
        return;
    }
    QNetworkReply* reply = get(m_hooks.itemPageUrl(followed->last.item));
    connect(reply, &QNetworkReply::finished, this, [this, run, reply] {
        // deleteLater defers the deletion, so the reply stays valid while itemRead uses it.
        reply->deleteLater();
        itemRead(run, reply);
    });
}

void SentBids::itemRead(const QString& run, QNetworkReply* reply)
{
    const std::shared_ptr<Followed> followed = m_followed.value(run);
    if (!followed)
        return;
    if (const std::optional<QByteArray> body = bodyOf(reply)) {
        const ParsedItemPage page = parseItemPageBody(*body);
        // A page that asks for sign-in leaves item empty and keeps the row's end.
        if (!page.asksForSignIn) {
            followed->item = page.fields;
            if (page.end)
                followed->end = page.end;
        }
    }
    // The bid history: on an ended auction it tells the result; on a running one where the user
    // does not lead, whether the bid is there at all.
    const QString user = m_hooks.userName();
    const bool ended = followed->item && itemPageShowsEnd(*followed->item);
    const bool leads = followed->item && followed->item->highBidder.compare(user, Qt::CaseInsensitive) == 0;
    const QString history = m_hooks.bidHistoryUrl ? m_hooks.bidHistoryUrl(followed->last.item) : QString();
    // The history is read for an ended auction, so judged has it. For an unanswered run where the
    // user does not lead, it separates BidListed from NotListed.
    const bool wanted = ended || (!followed->answered && !leads);
    if (!followed->item || !wanted || history.isEmpty()) {
        decide(run, std::nullopt);
        return;
    }
    QNetworkReply* historyReply = get(history);
    connect(historyReply, &QNetworkReply::finished, this, [this, run, historyReply, user] {
        historyReply->deleteLater();
        std::optional<bool> listed;
        if (const std::optional<QByteArray> body = bodyOf(historyReply)) {
            const QString page = decodeWindows1252(*body);
            // listed is set from any body that was read. The parsed history is kept only when it
            // is recognised and the run is still followed.
            listed = bidListed(page, user);
            const BidHistory read = readBidHistoryPage(page);
            if (read.isBidHistoryPage) {
                if (const std::shared_ptr<Followed> stillFollowed = m_followed.value(run))
                    stillFollowed->history = read;
            }
        }
        // When the history could not be read, listed stays empty, and readSitePage treats that as
        // not listed.
        decide(run, listed);
    });
}

void SentBids::decide(const QString& run, std::optional<bool> listed)
{
    const std::shared_ptr<Followed> followed = m_followed.value(run);
    if (!followed)
        return;
    const QDateTime now = m_hooks.siteNow();
    if (followed->answered) {
        if (followed->item && itemPageShowsEnd(*followed->item)) {
            recordResult(run);
            return;
        }
        if (followed->end && now < *followed->end) {
            again(run, now.msecsTo(*followed->end) + kAfterEndMs);
            return;
        }
        // Past the end, the site still shows it running (or could not be read): later, a few times at most.
        if (++followed->tries >= kResultTries) {
            recordResult(run);
            return;
        }
        again(run, kAfterEndMs << followed->tries);
        return;
    }
    // With no known end, pastEnd is false, so an unreadable or running page waits rather than
    // counting tries.
    const bool pastEnd = followed->end && now >= *followed->end;
    const SitePage page = readSitePage(followed->item, listed, m_hooks.userName());
    const SentBidVerdict verdict = judgeSentBid(followed->sent, page, pastEnd);
    switch (verdict.action) {
    case SentBidVerdict::Action::ArmAgain:
        m_followed.remove(run);
        return;
    case SentBidVerdict::Action::Record: {
        BidRecord r = followed->last;
        r.kind = followed->sent == SentRecord::MayHaveLeft ? RecordKind::Interrupted : RecordKind::AfterEnd;
        r.localTime = m_hooks.clock->localNow();
        r.siteTime = now;
        r.confirmationFound = true;
        r.confirmationLeft = true;
        // This line is not marked as answered by the site, so once it becomes last, judged gives
        // no sentAt for it.
        r.confirmationSubmitted = false;
        r.answerTitle.clear();
        r.note.clear();
        r.result = verdict.result;
        if ((r.result == BidResult::Won || r.result == BidResult::Lost) && followed->item
            && itemPageShowsEnd(*followed->item))
            r.end = judged(*followed);
        r.failure = verdict.result == BidResult::NoAnswer
            ? QStringLiteral("the site's pages do not show the bid yet; it is not sent again")
            : QString();
        // A final verdict drops the run before it is journaled. With thenAfterEnd the run is kept
        // and followed again as an unanswered bid.
        if (!verdict.thenAfterEnd)
            m_followed.remove(run);
        m_hooks.record(r);
        if (verdict.thenAfterEnd) {
            followed->last = r;
            followed->sent = SentRecord::Unanswered;
            again(run, followed->end ? now.msecsTo(*followed->end) + kAfterEndMs : kRetryMs);
        }
        return;
    }
    case SentBidVerdict::Action::WaitForEnd:
        again(run, followed->end ? now.msecsTo(*followed->end) + kAfterEndMs : kRetryMs);
        return;
    case SentBidVerdict::Action::TryLater:
        // The journal keeps the run unsettled: the next start looks again.
        if (++followed->tries >= kTries) {
            m_followed.remove(run);
            return;
        }
        again(run, kRetryMs);
        return;
    }
}

// The facts come from the last reads. Without an item or history, judgeAuctionEnd gets only the
// end, the user and the amount.
AuctionEnd SentBids::judged(const Followed& followed) const
{
    AuctionEndFacts facts;
    if (followed.item)
        facts.item = *followed.item;
    facts.end = followed.end;
    facts.history = followed.history;
    facts.user = m_hooks.userName();
    facts.maximum = followed.last.amount;
    // Only a confirmation the site answered has a known moment of arrival.
    if (followed.last.confirmationSubmitted)
        facts.sentAt = followed.last.siteTime;
    return judgeAuctionEnd(facts);
}

void SentBids::recordResult(const QString& run)
{
    // take removes the run first, so a pending reply or timer for it finds nothing afterwards.
    const std::shared_ptr<Followed> followed = m_followed.take(run);
    if (!followed)
        return;
    BidRecord r = followed->last;
    r.kind = RecordKind::Result;
    r.end = judged(*followed);
    r.localTime = m_hooks.clock->localNow();
    r.siteTime = m_hooks.siteNow();
    // An Unknown result keeps the line's earlier result, such as HighBidder or Outbid.
    if (r.end->result == AuctionResult::Won)
        r.result = BidResult::Won;
    else if (r.end->result != AuctionResult::Unknown)
        r.result = BidResult::Lost;
    r.note.clear();
    r.failure.clear();
    m_hooks.record(r);
}

void SentBids::again(const QString& run, qint64 ms)
{
    if (const std::shared_ptr<Followed> followed = m_followed.value(run))
        followed->timer->start(int(std::clamp<qint64>(ms, kAfterEndMs, 24LL * 3600 * 1000)));
}

} // namespace quillet
