#include "bidding/SentBidVerdict.h"

namespace quillet {

namespace {

// What the item page parser gives for a page it found no item in.
const QString kNoItem = QStringLiteral("(Info not found)");
const QString kEnded = QStringLiteral("Ended");

SentBidVerdict record(BidResult result, bool thenAfterEnd = false)
{
    return { SentBidVerdict::Action::Record, result, thenAfterEnd };
}

SentBidVerdict laterOrAfterEnd(bool pastEnd)
{
    return { pastEnd ? SentBidVerdict::Action::TryLater : SentBidVerdict::Action::WaitForEnd, BidResult::Failed,
        false };
}

} // namespace

SentBidVerdict judgeSentBid(SentRecord sent, SitePage page, bool pastEnd)
{
    if (sent == SentRecord::None)
        return {};
    // An ended page tells the final truth, whatever else is known.
    if (page == SitePage::EndedWon)
        return record(BidResult::Won);
    if (page == SitePage::EndedLost)
        return record(BidResult::Lost);
    if (sent == SentRecord::Unanswered)
        return laterOrAfterEnd(pastEnd);
    switch (page) {
    case SitePage::HighBidder:
        return record(BidResult::HighBidder);
    case SitePage::BidListed:
        return record(BidResult::Outbid);
    case SitePage::NotListed:
        // The auction still shows running after its end: its final page is yet to come.
        if (pastEnd)
            return laterOrAfterEnd(true);
        break;
    default:
        break;
    }
    // Cannot tell: said now, not sent again, and read again after the end.
    return record(BidResult::NoAnswer, true);
}

SitePage readSitePage(const std::optional<ItemPageFields>& item, std::optional<bool> listed, const QString& userName)
{
    if (!item || item->title == kNoItem || item->title.isEmpty())
        return SitePage::Unreadable;
    const bool userLeads = !userName.isEmpty() && item->highBidder.compare(userName, Qt::CaseInsensitive) == 0;
    if (item->timeLeft == kEnded)
        return userLeads ? SitePage::EndedWon : SitePage::EndedLost;
    if (userLeads)
        return SitePage::HighBidder;
    return listed.value_or(false) ? SitePage::BidListed : SitePage::NotListed;
}

bool bidListed(const QString& historyPage, const QString& userName)
{
    if (userName.isEmpty())
        return false;
    // A cell of the history's table holds the name and nothing else.
    for (const QString& name : { userName, userName.toHtmlEscaped() }) {
        if (historyPage.contains(QLatin1Char('>') + name + QStringLiteral("</td>"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace quillet
