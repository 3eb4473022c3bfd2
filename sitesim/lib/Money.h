#pragma once
// Amounts in whole cents, the site's price texts and its bid increment table.
#include <QString>

#include <optional>

namespace quillet::sitesim {

using Cents = qint64;

// Plain decimal amounts: "12", "12.5", "12.50" (blanks around allowed). Anything else,
// more than two decimals or more than a billion dollars gives nothing.
std::optional<Cents> parseAmount(const QString& text);
// "12.50", for forms and JSON.
QString plainAmount(Cents cents);
// "US $1,234.50", as item pages show prices.
QString priceText(Cents cents);
// The classic US increment for a current price.
Cents bidIncrement(Cents price);

} // namespace quillet::sitesim
