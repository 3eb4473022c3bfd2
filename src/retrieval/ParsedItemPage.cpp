#include "retrieval/ParsedItemPage.h"

#include "common/Windows1252.h"
#include "retrieval/DateReaders.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <memory>

namespace quillet {

ParsedItemPage parseItemPageBody(const QByteArray& body)
{
    const QString text = decodeWindows1252(body);
    ParsedItemPage page;
    page.fields = parseItemPage(text);
    page.end = readItemEndDate(page.fields.endDate);
    page.asksForSignIn = text.contains(QLatin1String("PageSignIn"));
    return page;
}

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

} // namespace quillet
