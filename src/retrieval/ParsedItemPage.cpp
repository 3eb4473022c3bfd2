#include "retrieval/ParsedItemPage.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <memory>

namespace quillet {

std::optional<ParsedItemPage> parseItemPageAside(const QByteArray& body)
{
    // The promise is shared with the worker: a wait cut short leaves it the
    // worker's alone, and its result goes nowhere.
    auto promise = std::make_shared<QPromise<ParsedItemPage>>();
    QFuture<ParsedItemPage> future = promise->future();
    QFutureWatcher<ParsedItemPage> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    promise->start();
    QThreadPool::globalInstance()->start([promise, body] {
        promise->addResult(parseItemPageBody(body));
        promise->finish();
    });
    if (!future.isFinished())
        loop.exec();
    if (!future.isFinished() || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

std::optional<ParsedItemPage> parseItemPageInPlaceOrAside(const QByteArray& body)
{
    if (body.size() <= kParseInPlaceBytes)
        return parseItemPageBody(body);
    return parseItemPageAside(body);
}

} // namespace quillet
