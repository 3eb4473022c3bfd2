/*
 * Reads and writes the My Max Bid cell. fromCell maps the first letter to a mode and takes the
 * text after the three-character prefix as the amount, keeping the whole text when the prefix is
 * not exact. cellText writes the cell back the same way, and amountInCents checks an amount's form
 * digit by digit.
 */
#include "watchlist/MaxBid.h"

#include <QList>

namespace quillet {

namespace {

constexpr qsizetype kPrefixLength = 3;
// More digits than this could overflow the hundredths.
constexpr qsizetype kMaxDigits = 15;

const char* prefixOf(BidMode mode)
{
    switch (mode) {
    case BidMode::Watch:
        return BidPrefix::kWatch;
    case BidMode::Snipe:
        return BidPrefix::kSnipe;
    case BidMode::Bid:
        return BidPrefix::kBid;
    case BidMode::Ended:
        return BidPrefix::kEnded;
    case BidMode::None:
        break;
    }
    return "";
}

BidMode modeOf(const QString& text)
{
    if (text.isEmpty())
        return BidMode::None;
    // Only upper-case letters name a mode; the rest of the prefix is checked in fromCell.
    switch (text.front().unicode()) {
    case 'W':
        return BidMode::Watch;
    case 'S':
        return BidMode::Snipe;
    case 'B':
        return BidMode::Bid;
    case 'E':
        return BidMode::Ended;
    default:
        return BidMode::None;
    }
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<qint64> amountInCents(const QString& amount)
{
    const qsizetype point = amount.indexOf(QLatin1Char('.'));
    const QStringView whole = QStringView(amount).left(point < 0 ? amount.size() : point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(amount).mid(point + 1);
    if (point >= 0 && (decimals.isEmpty() || decimals.size() > 2))
        return std::nullopt;
    // Grouped by thousands: 1 to 3 digits, then groups of exactly three.
    const QList<QStringView> groups = whole.split(QLatin1Char(','));
    qint64 cents = 0;
    qsizetype digits = 0;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QStringView group = groups.at(g);
        // A lone group must not be empty. With commas, the first group holds 1 to 3 digits and
        // each later one exactly 3, so "1,234" passes and ",234" or "1,23" fail.
        const bool sized = groups.size() == 1 ? !group.isEmpty()
                                              : (g == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3);
        if (!sized)
            return std::nullopt;
        for (const QChar c : group) {
            if (!isDigit(c) || ++digits > kMaxDigits)
                return std::nullopt;
            cents = cents * 10 + (c.unicode() - '0');
        }
    }
    // Fifteen digits times 100 stay far below the qint64 limit.
    cents *= 100;
    for (qsizetype i = 0; i < decimals.size(); ++i) {
        if (!isDigit(decimals.at(i)))
            return std::nullopt;
        // The first decimal counts tens of hundredths: "12.5" gives 1200 + 50 = 1250.
        cents += (decimals.at(i).unicode() - '0') * (i == 0 ? 10 : 1);
    }
    return cents;
}

MaxBid::MaxBid(BidMode mode, const QString& amount)
    : m_mode(mode)
    , m_amount(amount)
{
}

MaxBid MaxBid::fromCell(const QString& text)
{
    MaxBid bid(modeOf(text), text.mid(kPrefixLength));
    // "S 5" reads as Snipe but lacks the exact prefix, so its text is kept and written back
    // unchanged.
    if (bid.m_mode == BidMode::None || !text.startsWith(QLatin1String(prefixOf(bid.m_mode))))
        bid.m_written = text;
    return bid;
}

QString MaxBid::cellText() const
{
    if (!m_written.isEmpty() || m_mode == BidMode::None)
        return m_written;
    return QLatin1String(prefixOf(m_mode)) + m_amount;
}

} // namespace quillet
