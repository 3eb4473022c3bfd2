#pragma once
// Why a row's item page gave nothing to show, in the words of the row's tooltip.
#include "retrieval/HttpTransfer.h"

#include <QString>

namespace quillet {

// page: the transfer's result for an item page that gave no auction.
// "no answer within N s" when it ran out of time (timeoutMs: the transfer's
// limit); the HTTP status when the site answered with an error; the
// transfer's own error when no page came; else the page came but holds no
// auction.
QString readFailureReason(const HttpTransfer::Result& page, int timeoutMs);

} // namespace quillet
