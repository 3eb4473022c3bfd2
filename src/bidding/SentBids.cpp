#include "bidding/SentBids.h"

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

void SentBids::follow(const BidRecord& last)
{
    if (last.run.isEmpty() || m_followed.contains(last.run))
        return;
    auto followed = std::make_shared<Followed>();
    followed->last = last;
    followed->sent = last.kind == RecordKind::Sending ? SentRecord::MayHaveLeft : SentRecord::Unanswered;
    followed->timer = std::make_unique<QTimer>();
    followed->timer->setSingleShot(true);
    const QString run = last.run;
    connect(followed->timer.get(), &QTimer::timeout, this, [this, run] { check(run); });
    m_followed.insert(run, followed);
    check(run);
}

QNetworkReply* SentBids::get(const QString& url)
{
    QNetworkRequest request { QUrl(url) };
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kReadBoundMs);
    return m_hooks.session->manager().get(request);
}

void SentBids::check(const QString& run)
{
    const std::shared_ptr<Followed> followed = m_followed.value(run);
    if (!followed)
        return;
    followed->item.reset();
    followed->end = m_hooks.rowEnd ? m_hooks.rowEnd(followed->last.item) : std::nullopt;
    if (!m_hooks.session || !m_hooks.itemPageUrl) {
        decide(run, std::nullopt);
        return;
    }
    QNetworkReply* reply = get(m_hooks.itemPageUrl(followed->last.item));
    connect(reply, &QNetworkReply::finished, this, [this, run, reply] {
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
        if (!page.asksForSignIn) {
            followed->item = page.fields;
            if (page.end)
                followed->end = page.end;
        }
    }
    // Not the high bidder on a running auction: the bid history says whether the bid is there at all.
    const QString user = m_hooks.userName();
    const bool leadsOrEnded = followed->item
        && (followed->item->timeLeft == QLatin1String("Ended")
            || followed->item->highBidder.compare(user, Qt::CaseInsensitive) == 0);
    const QString history = m_hooks.bidHistoryUrl ? m_hooks.bidHistoryUrl(followed->last.item) : QString();
    if (!followed->item || leadsOrEnded || history.isEmpty()) {
        decide(run, std::nullopt);
        return;
    }
    QNetworkReply* historyReply = get(history);
    connect(historyReply, &QNetworkReply::finished, this, [this, run, historyReply, user] {
        historyReply->deleteLater();
        std::optional<bool> listed;
        if (const std::optional<QByteArray> body = bodyOf(historyReply))
            listed = bidListed(decodeWindows1252(*body), user);
        decide(run, listed);
    });
}

void SentBids::decide(const QString& run, std::optional<bool> listed)
{
    const std::shared_ptr<Followed> followed = m_followed.value(run);
    if (!followed)
        return;
    const QDateTime now = m_hooks.siteNow();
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
        r.confirmationSubmitted = false;
        r.answerTitle.clear();
        r.note.clear();
        r.result = verdict.result;
        r.failure = verdict.result == BidResult::NoAnswer
            ? QStringLiteral("the site's pages do not show the bid yet; it is not sent again")
            : QString();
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

void SentBids::again(const QString& run, qint64 ms)
{
    if (const std::shared_ptr<Followed> followed = m_followed.value(run))
        followed->timer->start(int(std::clamp<qint64>(ms, kAfterEndMs, 24LL * 3600 * 1000)));
}

} // namespace quillet
