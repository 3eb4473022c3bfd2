/*
 * Chooses the tooltip reason for a failed item read in a fixed order: a timeout first, then an
 * HTTP error status, then the transfer's own error, and only then a page without an auction.
 */
#include "watchlist/ReadFailure.h"

#include "common/ShownWords.h"

#include <QCoreApplication>

namespace quillet {

QString readFailureReason(const HttpTransfer::Result& page, int timeoutMs)
{
    if (page.timedOut) {
        // The limit is rounded up to whole seconds: 2500 ms reads as 3 s.
        return QCoreApplication::translate("ReadFailure", "no answer within %1 s")
            .arg(QString::number((timeoutMs + 999) / 1000));
    }
    if (page.httpStatus >= 400) {
        return QCoreApplication::translate("ReadFailure", "The item page could not be read: %1")
            .arg(QStringLiteral("HTTP %1").arg(page.httpStatus));
    }
    if (!page.ok) {
        if (page.error.isEmpty())
            return QCoreApplication::translate("ReadFailure", "The item page could not be read");
        return QCoreApplication::translate("ReadFailure", "The item page could not be read: %1")
            .arg(shownWords(page.error));
    }
    return QCoreApplication::translate("ReadFailure", "no auction with this number");
}

} // namespace quillet
