#include "bidding/ToldOutcomes.h"

#include <QStringList>

namespace quillet {

ToldOutcomes::Message ToldOutcomes::add(const QString& text, bool warning, qint64 nowMs)
{
    // Each outcome stays in the messages until it has been in view for the whole time.
    m_inView.removeIf([nowMs](const Told& told) { return nowMs - told.atMs >= kInViewMs; });
    m_inView.append({ text, warning, nowMs });
    Message message;
    QStringList texts;
    for (const Told& told : m_inView) {
        texts << told.text;
        message.warning = message.warning || told.warning;
    }
    message.text = texts.join(QLatin1Char('\n'));
    return message;
}

} // namespace quillet
