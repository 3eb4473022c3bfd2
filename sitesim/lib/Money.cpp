/*
 * Parses and formats whole-cent amounts and looks up the bid step for a price.
 */
#include "Money.h"

namespace quillet::sitesim {

std::optional<Cents> parseAmount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    // "12." and ".5" pass, giving 1200 and 50, but a lone "." and three decimals fail.
    if (fraction.size() > 2 || (dot >= 0 && fraction.isEmpty() && whole.isEmpty()))
        return std::nullopt;
    // Allowing ten digits at most keeps toLongLong far from overflow before the billion-dollar
    // check.
    if (whole.size() > 10)
        return std::nullopt;
    auto allDigits = [](const QString& s) {
        for (const QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    const Cents dollars = whole.isEmpty() ? 0 : whole.toLongLong();
    Cents cents = 0;
    // One decimal is tenths: "12.5" gives 1200 + 5 * 10 = 1250.
    if (fraction.size() == 1)
        cents = fraction.toLongLong() * 10;
    else if (fraction.size() == 2)
        cents = fraction.toLongLong();
    if (dollars > 1'000'000'000)
        return std::nullopt;
    return dollars * 100 + cents;
}

QString plainAmount(Cents cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString priceText(Cents cents)
{
    QString dollars = QString::number(cents / 100);
    // Commas go in from the right so earlier positions stay valid: "1234567" gets one at 4, then
    // one at 1, giving "1,234,567".
    for (qsizetype i = dollars.size() - 3; i > 0; i -= 3)
        dollars.insert(i, QLatin1Char(','));
    return QStringLiteral("US $%1.%2").arg(dollars).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

Cents bidIncrement(Cents price)
{
    struct Step {
        Cents below;
        Cents increment;
    };
    static constexpr Step kTable[] = {
        { 100, 5 },
        { 500, 25 },
        { 2500, 50 },
        { 10000, 100 },
        { 25000, 250 },
        { 50000, 500 },
        { 100000, 1000 },
        { 250000, 2500 },
        { 500000, 5000 },
    };
    // The first row whose bound is above the price wins: 2499 gives 50 and 2500 gives 100; from
    // 500000 on the step is 10000.
    for (const Step& s : kTable)
        if (price < s.below)
            return s.increment;
    return 10000;
}

} // namespace quillet::sitesim
