/*
 * Turns a WebBrowser's signals into signals for the status and elapsed-time panels, the progress
 * bar, the busy state and an event log. It also keeps a complete flag that is set only while the
 * latest logged event is the document-complete one. A load's start time is taken from the injected
 * clock on downloadBegin and used up by documentComplete.
 */
#include "browser/ui/BrowserEventTrace.h"

#include "browser/BrowserTexts.h"
#include "browser/ui/WebBrowser.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace quillet {

const QString BrowserEventTrace::kDocumentComplete = QStringLiteral("WebBrowser1_DocumentComplete");

BrowserEventTrace::BrowserEventTrace(WebBrowser& browser, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_browser(browser)
    , m_clock(clock)
{
    connectEvents();
}

void BrowserEventTrace::connectEvents()
{
    WebBrowser* b = &m_browser;
    connect(b, &WebBrowser::beforeNavigate, this,
        [this](const QUrl& url) { emit statusPanelText(QStringLiteral("Issuing ") + url.toString()); });
    // A load is traced from its start to its document: progress bar, busy
    // pointer, then the elapsed time.
    connect(b, &WebBrowser::downloadBegin, this, [this] {
        emit elapsedPanelText(QString());
        emit eventLogCleared();
        emit navigationWaiting(true);
        // Kept until documentComplete turns it into the elapsed text; -1 means no load start is
        // pending.
        m_loadStartMs = m_clock.monotonicMs();
    });
    connect(b, &WebBrowser::documentComplete, this, [this](const QUrl& url) {
        m_lastCompleted = url.toString();
        emit navigationWaiting(false);
        // A document completed without a traced start, or a second completion for the same start,
        // shows no elapsed time.
        if (m_loadStartMs >= 0)
            emit elapsedPanelText(elapsedText(m_clock.monotonicMs() - m_loadStartMs));
        m_loadStartMs = -1;
        emit statusPanelText(m_lastCompleted);
        logEvent(kDocumentComplete);
    });
    connect(b, &WebBrowser::statusTextChange, this, [this](const QString& text) {
        // A "Done" status is never shown, so the completed address stays in panel 2.
        if (text != QLatin1String("Done"))
            emit statusPanelText(text);
    });
    connect(b, &WebBrowser::progressChange, this, [this](int progress, int maximum) {
        // Out-of-range reports are dropped, e.g. 5 of 0 or 12 of 10, so the bar never gets an
        // empty or overshot range.
        if (maximum > 0 && progress >= 0 && progress <= maximum)
            emit progressChanged(progress, maximum);
    });
    connect(b, &WebBrowser::downloadComplete, this, [this] {
        emit captionReset();
        logEvent(QStringLiteral("WebBrowser1_DownloadComplete"));
    });
    const auto trace = [this, b](auto signal, const char* name) {
        connect(b, signal, this, [this, name] { logEvent(QLatin1String(name)); });
    };
    // A second connection to downloadBegin: Qt calls slots in connection order, so the log is
    // cleared before this entry is written.
    trace(&WebBrowser::downloadBegin, "WebBrowser1_DownloadBegin");
    trace(&WebBrowser::titleChange, "WebBrowser1_TitleChange");
    trace(&WebBrowser::newWindow, "WebBrowser1_NewWindow2");
    trace(&WebBrowser::clientToHostWindow, "WebBrowser1_ClientToHostWindow");
    trace(&WebBrowser::fileDownload, "WebBrowser1_FileDownload");
    trace(&WebBrowser::dragDrop, "WebBrowser1_DragDrop");
    trace(&WebBrowser::dragOver, "WebBrowser1_DragOver");
    trace(&WebBrowser::validate, "WebBrowser1_Validate");
}

void BrowserEventTrace::logEvent(const QString& name)
{
    // Any other event clears the flag, so complete holds only while documentComplete was the last
    // event.
    setComplete(name == kDocumentComplete);
    emit eventLogged(name);
}

void BrowserEventTrace::setComplete(bool complete)
{
    if (m_complete == complete)
        return;
    m_complete = complete;
    emit completeChanged(complete);
}

std::optional<quint32> BrowserEventTrace::pixelAt(const QPoint& screenPosition)
{
    // Only an X11 display lets the screen itself be read.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(screenPosition);
    if (!screen)
        return std::nullopt;
    const QPoint local = screenPosition - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1)
        return std::nullopt;
    const QRgb rgb = pixel.pixel(0, 0);
    // Packed with red in the low byte: red 0x12, green 0x34, blue 0x56 gives 0x563412.
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

} // namespace quillet
