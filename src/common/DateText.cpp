#include "common/DateText.h"

#include <QRegularExpression>

namespace quillet::DateText {

QString dateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy"))) {
        static const QRegularExpression shortYear(QStringLiteral("y+"));
        format.replace(shortYear, QStringLiteral("yyyy"));
    }
    return format;
}

QString timeFormat(const QLocale& locale)
{
    // The long form carries seconds; drop its zone name, the value has no zone.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?\\s*"));
    format.replace(zone, QStringLiteral(" "));
    format = format.trimmed();
    if (!format.contains(QLatin1Char('s')))
        format = QStringLiteral("HH:mm:ss");
    return format;
}

QString toCellText(const QDateTime& when, const QLocale& locale)
{
    const QString date = locale.toString(when.date(), dateFormat(locale));
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(when.time(), timeFormat(locale));
}

std::optional<QDateTime> fromCellText(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString dateOnly = dateFormat(locale);
    QDateTime when = locale.toDateTime(trimmed, dateOnly + QLatin1Char(' ') + timeFormat(locale));
    if (!when.isValid()) {
        const QDate date = locale.toDate(trimmed, dateOnly);
        if (date.isValid())
            when = QDateTime(date, QTime(0, 0));
    }
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QString toDateOrder(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace quillet::DateText
