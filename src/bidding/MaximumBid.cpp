#include "bidding/MaximumBid.h"

#include <cmath>

namespace quillet {

QString validatedMaximum(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        number = locale.toDouble(trimmed, &ok);
    // "inf" and "nan" read as numbers but are no amount.
    if (!ok || !std::isfinite(number))
        return QStringLiteral("0");
    return text;
}

} // namespace quillet
