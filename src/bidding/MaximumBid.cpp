/*
 * Checks a typed maximum bid by parsing it into whole cents and refusing it when empty,
 * unreadable, not positive or below the row's price; otherwise it comes back in two-decimal form
 * with no refusal text.
 */
#include "bidding/MaximumBid.h"

#include "watchlist/SortKeys.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace quillet {

namespace {

QString typeAmount()
{
    return QCoreApplication::translate("MaximumBid", "Please type your maximum bid as an amount, such as 12.50.");
}

// Whole units and cents of an amount typed as digits with at most two decimals
// ("12", "12.5", "12,50", "1,234.50"); none for anything else.
std::optional<qint64> centsOf(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^(\\d{1,9})(?:[.,](\\d{1,2}))?$"));
    static const QRegularExpression grouped(QStringLiteral("^(\\d{1,3}(?:,\\d{3}){1,2})(?:\\.(\\d{1,2}))?$"));
    // The plain form is tried first, so "12,50" reads as a decimal comma (1250 cents), while
    // "1,234" matches only the grouped form (123400 cents).
    QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        match = grouped.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 units = match.captured(1).remove(QLatin1Char(',')).toLongLong();
    // Pads on the right, so "12.5" gives 50 cents, not 5; an amount with no decimals gives "00",
    // that is 0.
    const QString decimals = match.captured(2).leftJustified(2, QLatin1Char('0'));
    return units * 100 + decimals.toLongLong();
}

QString centsText(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

MaximumCheck checkMaximum(const QString& typed, const QString& priceCell, const QString& bidsCell)
{
    MaximumCheck check;
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        check.problem = typeAmount();
        return check;
    }
    const std::optional<qint64> cents = centsOf(text);
    if (!cents) {
        check.problem = typeAmount();
        return check;
    }
    // Only zero amounts reach this test, because neither pattern admits a sign.
    if (*cents <= 0) {
        check.problem = QCoreApplication::translate("MaximumBid", "Your maximum bid must be more than 0.");
        return check;
    }
    // The row's price as read from the site; a row not read yet is not held to it.
    if (const std::optional<double> price = amountOf(priceCell)) {
        const qint64 priceCents = qRound64(*price * 100);
        const bool hasBids = amountOf(bidsCell).value_or(0) > 0;
        // With bids the maximum must exceed the price; without them, the starting price itself is
        // enough. At a price of 10.00, 10.00 passes only when the Bids cell reads 0 or holds no
        // amount.
        if (hasBids ? *cents <= priceCents : *cents < priceCents) {
            check.problem = hasBids
                ? QCoreApplication::translate("MaximumBid", "Your maximum bid must be above the current price of %1.")
                      .arg(priceCell.trimmed())
                : QCoreApplication::translate(
                    "MaximumBid", "Your maximum bid must be at least the starting price of %1.")
                      .arg(priceCell.trimmed());
            return check;
        }
    }
    check.amount = centsText(*cents);
    return check;
}

} // namespace quillet
