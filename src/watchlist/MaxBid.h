#pragma once
// The My Max Bid cell as a value: the bid mode and the maximum. The cell is
// written as a mode prefix ("W: ", "S: ", "B: ", "E: ") and the amount as the
// user typed it; a cell that does not read that way is kept word for word.
#include <QString>
#include <optional>

namespace quillet {

// Mode prefixes of the cell: a letter, a colon and a blank, then the amount.
namespace BidPrefix {
inline constexpr auto kWatch = "W: ";
inline constexpr auto kSnipe = "S: ";
inline constexpr auto kBid = "B: ";
inline constexpr auto kEnded = "E: ";
} // namespace BidPrefix

enum class BidMode {
    None, // the first letter names no mode (an empty cell, a lower-case letter)
    Watch,
    Snipe,
    Bid,
    Ended,
};

// An amount of money in hundredths: "12.5" gives 1250, "1,234.56" 123456,
// "0.01" 1. Digits, optionally grouped by thousands with ',', and at most two
// decimals after a '.'. Nothing for anything else ("", "abc", "1.234").
std::optional<qint64> amountInCents(const QString& amount);

class MaxBid {
public:
    MaxBid() = default; // an empty cell
    MaxBid(BidMode mode, const QString& amount);

    // The cell's text read: the mode by its first letter, the amount from the
    // fourth character on.
    static MaxBid fromCell(const QString& text);
    QString cellText() const;

    BidMode mode() const { return m_mode; }
    // The maximum as typed, the text a bid sends.
    const QString& amount() const { return m_amount; }
    std::optional<qint64> cents() const { return amountInCents(m_amount); }
    // The cell starts with its mode's whole prefix ("S: ", not only "S").
    bool prefixed() const { return m_mode != BidMode::None && m_written.isEmpty(); }
    // The same amount in another mode, written with that mode's prefix.
    MaxBid withMode(BidMode mode) const { return { mode, m_amount }; }

    bool operator==(const MaxBid&) const = default;

private:
    BidMode m_mode = BidMode::None;
    QString m_amount;
    QString m_written; // the whole cell when it is not prefix and amount
};

} // namespace quillet
