/*
 * Turns the ended item page and, when it was read, the site's bid history into an AuctionEnd: who
 * won, the final price, and whether and when the user's bid reached the site. The result can then
 * be said in words, tested for a warning, written as a journal code and read back from a journal
 * line's fields. judgeAuctionEnd fills in nothing unless the item page shows the end. The history
 * decides between the two kinds of loss.
 */
#include "bidding/AuctionEndResult.h"

#include <QCoreApplication>
#include <cmath>

namespace quillet {

namespace {

// The site prints times to the second; a history time this close to the moment the
// confirmation left is that bid, and the finer moment of sending is used.
constexpr qint64 kSameBidMs = 3'000;

QString words(const char* text)
{
    return QCoreApplication::translate("AuctionEndResult", text);
}

// The user's standing bid in the history: the latest of theirs that is not retracted,
// one at the maximum preferred.
std::optional<SiteBid> usersBid(const BidHistory& history, const QString& user, std::optional<qint64> maximumCents)
{
    std::optional<SiteBid> latest;
    std::optional<SiteBid> atMaximum;
    // The last matching bid in the list's order is kept as the latest, and the last one whose
    // amount equals the maximum is preferred over it. Names are compared without regard to case,
    // and a user with no matching bid gives none.
    for (const SiteBid& bid : history.bids) {
        if (bid.retracted || bid.bidder.compare(user, Qt::CaseInsensitive) != 0)
            continue;
        latest = bid;
        if (maximumCents && bid.amountCents == maximumCents)
            atMaximum = bid;
    }
    return atMaximum ? atMaximum : latest;
}

} // namespace

bool itemPageShowsEnd(const ItemPageFields& item)
{
    return item.timeLeft == QLatin1String("Ended");
}

AuctionEnd judgeAuctionEnd(const AuctionEndFacts& facts)
{
    AuctionEnd end;
    if (!itemPageShowsEnd(facts.item))
        return end;
    end.finalPrice = facts.item.price;
    end.winner = facts.item.highBidder;
    // An empty user name never counts as the winner.
    const bool won = !facts.user.isEmpty() && facts.item.highBidder.compare(facts.user, Qt::CaseInsensitive) == 0;

    const bool historyRead = facts.history && facts.history->isBidHistoryPage;
    if (historyRead) {
        if (const std::optional<SiteBid> bid = usersBid(*facts.history, facts.user, readSiteAmount(facts.maximum))) {
            end.bidInHistory = true;
            end.bidAmount = bid->amountText;
            end.bidTime = bid->time;
            // Example: a history time of 12:00:05 with the confirmation sent at 12:00:04.312 is
            // within 3 s, so 12:00:04.312 is used. When the history time is invalid, the sending
            // time is used instead. An arrival after the end gives a negative count.
            QDateTime arrived = bid->time;
            if (facts.sentAt.isValid() && arrived.isValid() && std::abs(facts.sentAt.msecsTo(arrived)) <= kSameBidMs)
                arrived = facts.sentAt;
            if (!arrived.isValid())
                arrived = facts.sentAt;
            if (facts.end && arrived.isValid())
                end.placedBeforeEndMs = arrived.msecsTo(*facts.end);
        }
    }
    if (won) {
        end.result = AuctionResult::Won;
        // A win with no usable history still gets its time before the end, taken from the moment
        // of sending.
        if (!end.placedBeforeEndMs && facts.end && facts.sentAt.isValid())
            end.placedBeforeEndMs = facts.sentAt.msecsTo(*facts.end);
    } else if (!historyRead) {
        end.result = AuctionResult::Unknown;
    } else {
        end.result = end.bidInHistory ? AuctionResult::LostPrice : AuctionResult::LostNotRecorded;
    }
    return end;
}

QString amountInCurrencyOf(const QString& maximum, const QString& priceShown)
{
    const std::optional<qint64> cents = readSiteAmount(maximum);
    if (!cents)
        return maximum;
    // The currency prefix is everything before the first digit of the shown price; a price with no
    // digit falls back to "US $".
    qsizetype digit = 0;
    while (
        digit < priceShown.size() && !(priceShown[digit] >= QLatin1Char('0') && priceShown[digit] <= QLatin1Char('9')))
        ++digit;
    const QString prefix = digit < priceShown.size() ? priceShown.left(digit) : QStringLiteral("US $");
    // Example: 4505 cents gives "45" and ".05", with the cents padded to two digits.
    return prefix + QString::number(*cents / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(*cents % 100, 2, 10, QLatin1Char('0'));
}

QString auctionEndWords(const AuctionEnd& end, const QString& maximum)
{
    const QString yourMaximum = amountInCurrencyOf(maximum, end.finalPrice);
    switch (end.result) {
    case AuctionResult::Won:
        // The seconds are shown to one decimal: 1500 ms reads as 1.5 s.
        if (end.placedBeforeEndMs)
            return words(QT_TRANSLATE_NOOP(
                             "AuctionEndResult", "Won for %1 (your maximum %2 reached the site %3 s before the end)"))
                .arg(end.finalPrice, yourMaximum, QString::number(double(*end.placedBeforeEndMs) / 1000.0, 'f', 1));
        return words(QT_TRANSLATE_NOOP("AuctionEndResult", "Won for %1 (your maximum %2)"))
            .arg(end.finalPrice, yourMaximum);
    case AuctionResult::LostPrice:
        return words(QT_TRANSLATE_NOOP("AuctionEndResult", "Lost: sold for %1, above your maximum of %2"))
            .arg(end.finalPrice, yourMaximum);
    case AuctionResult::LostNotRecorded:
        return words(QT_TRANSLATE_NOOP("AuctionEndResult",
                         "Lost: your bid of %1 is not in the site's bid history — it did not reach the site"))
            .arg(yourMaximum);
    case AuctionResult::Unknown:
        break;
    }
    return words(QT_TRANSLATE_NOOP("AuctionEndResult", "Ended: the site's pages did not show the result"));
}

bool auctionEndWarns(const AuctionEnd& end)
{
    return end.result != AuctionResult::Won;
}

QString auctionResultCode(AuctionResult result)
{
    switch (result) {
    case AuctionResult::Won:
        return QStringLiteral("won");
    case AuctionResult::LostPrice:
        return QStringLiteral("lost-price");
    case AuctionResult::LostNotRecorded:
        return QStringLiteral("lost-not-recorded");
    case AuctionResult::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::optional<AuctionEnd> auctionEndFromFields(const QHash<QString, QString>& fields)
{
    const auto field = [&fields](const char* key) { return fields.value(QString::fromLatin1(key)); };
    // A line without a known result code has no auction end at all.
    const std::optional<AuctionResult> result = auctionResultFromCode(field("result"));
    if (!result)
        return std::nullopt;
    AuctionEnd end;
    end.result = *result;
    end.finalPrice = field("final");
    end.winner = field("winner");
    end.bidInHistory = field("in_history") == QLatin1String("yes");
    end.bidAmount = field("bid_amount");
    end.bidTime = QDateTime::fromString(field("bid_time"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    bool ok = false;
    // An absent or non-numeric field leaves placedBeforeEndMs unset rather than zero.
    const qint64 before = field("placed_before_end_ms").toLongLong(&ok);
    if (ok)
        end.placedBeforeEndMs = before;
    return end;
}

std::optional<AuctionResult> auctionResultFromCode(const QString& code)
{
    // Reverses auctionResultCode by trying each result in turn, so the two stay in step; an
    // unknown code gives none.
    for (const AuctionResult r :
        { AuctionResult::Won, AuctionResult::LostPrice, AuctionResult::LostNotRecorded, AuctionResult::Unknown }) {
        if (auctionResultCode(r) == code)
            return r;
    }
    return std::nullopt;
}

} // namespace quillet
