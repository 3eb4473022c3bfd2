#pragma once
// Stands in for the desktop's web browser: QDesktopServices::setUrlHandler(scheme,
// &recorder, "open") sends it every address the program would open.
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace quillet::test {

class UrlRecorder final : public QObject {
    Q_OBJECT
public:
    // Each address as the browser would be sent it.
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls << url.toString(QUrl::FullyEncoded); }
};

} // namespace quillet::test
