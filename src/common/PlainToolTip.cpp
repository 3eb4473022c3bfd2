/*
 * Escapes the text and wraps it in a pre-wrap paragraph, so spaces and line breaks show exactly as
 * written.
 */
#include "common/PlainToolTip.h"

namespace quillet {

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace quillet
