#include "bidding/ToldOutcomes.h"

#include <QStringList>

namespace quillet {

ToldOutcomes::Message ToldOutcomes::add(const QString& text, bool warning, qint64 nowMs)
{
    if (m_inView.isEmpty() || nowMs - m_shownAtMs >= kInViewMs)
        m_inView.clear();
    m_inView.append({ text, warning });
    m_shownAtMs = nowMs;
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
