/*
 * Builds the mini browser's status-bar texts as plain functions of their inputs.
 */
#include "browser/BrowserTexts.h"

#include <algorithm>

namespace quillet {

QString elapsedText(qint64 milliseconds)
{
    // Negative times count as zero, and adding 5 before dividing rounds to hundredths: 2495 ms
    // gives 250, 250 ms gives 25.
    const qint64 hundredths = (std::max<qint64>(0, milliseconds) + 5) / 10;
    const qint64 whole = hundredths / 100;
    // Below one second the whole part is empty: 25 hundredths gives ".25".
    const QString wholeText = whole == 0 ? QString() : QString::number(whole);
    // The fraction is padded to two digits: 250 hundredths gives "2.50", 0 gives ".00".
    return QStringLiteral("Elapsed: %1.%2 seconds").arg(wholeText).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString pointerText(const QPoint& position, std::optional<quint32> colour)
{
    // The trailing space is always there, so a colour follows it directly.
    QString text = QStringLiteral("%1,%2 ").arg(position.x()).arg(position.y());
    if (colour)
        text += QString::number(*colour);
    return text;
}

} // namespace quillet
