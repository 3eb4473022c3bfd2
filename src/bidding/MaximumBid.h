#pragma once
// The maximum bid typed in the bid dialog: a positive amount in one canonical
// form ("12.50"), above the current price when the auction has bids (the
// price is the least bid when it has none).
#include <QString>
#include <optional>

namespace quillet {

struct MaximumCheck {
    std::optional<QString> amount; // digits, a point, two decimals; none when refused
    QString problem; // why it was refused, for the user
};

// typed: as the user typed it; priceCell and bidsCell: the row's "Price" and "Bids" cells.
MaximumCheck checkMaximum(const QString& typed, const QString& priceCell, const QString& bidsCell);

} // namespace quillet
