#pragma once
// Tests and benchmarks that want one page before they go on: starts the
// transfer and waits for its end in an event loop of their own. The transfer's
// own time-out bounds the wait.
#include "retrieval/HttpTransfer.h"

namespace quillet::test {

HttpTransfer::Result fetchAndWait(HttpTransfer& transfer, const QString& url);

} // namespace quillet::test
