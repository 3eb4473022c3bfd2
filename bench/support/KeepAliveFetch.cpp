#include "support/KeepAliveFetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace quillet::bench {

double fetchInTurn(const QList<QUrl>& pages, int limitSeconds)
{
    QNetworkAccessManager manager;
    QEventLoop loop;
    qsizetype next = 0;
    bool failed = false;
    QElapsedTimer timer;
    std::function<void()> fetchNext = [&] {
        if (next == pages.size() || failed) {
            loop.quit();
            return;
        }
        QNetworkReply* reply = manager.get(QNetworkRequest(pages[next++]));
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            failed = reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty();
            reply->deleteLater();
            fetchNext();
        });
    };
    QTimer::singleShot(limitSeconds * 1000, &loop, [&] {
        failed = true;
        loop.quit();
    });
    timer.start();
    fetchNext();
    loop.exec();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return failed ? -1 : seconds;
}

} // namespace quillet::bench
