#include "support/TransferWait.h"

#include <QEventLoop>
#include <memory>
#include <optional>

namespace quillet::test {

HttpTransfer::Result fetchAndWait(HttpTransfer& transfer, const QString& url)
{
    // Shared with the callback: it may come after this wait was left.
    auto outcome = std::make_shared<std::optional<HttpTransfer::Result>>();
    auto loop = std::make_shared<QEventLoop>();
    transfer.start(url, [outcome, loop](const HttpTransfer::Result& result) {
        *outcome = result;
        loop->quit();
    });
    while (!*outcome)
        loop->exec();
    return **outcome;
}

} // namespace quillet::test
