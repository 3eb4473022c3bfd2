/*
 * Forwards the embedded browser's signals as status, progress and event-log signals, and offers
 * blocking waits that spin nested event loops. connectEvents, run once from the constructor, keeps
 * three flags that the waits read. m_documentCame and m_engineFailed are cleared by
 * beginNavigation before each load, and m_complete holds only while the latest traced event is a
 * completed document. navigateWait and each try of navigateFind wrap a load in beginNavigation,
 * waitForDocument and endNavigation. The waits report Ending when they see Lifecycle::ending() or
 * a refused nested loop.
 */
#include "bidding/ui/BrowserAutomation.h"

#include "bidding/BrowserTexts.h"
#include "bidding/ui/WebBrowser.h"
#include "common/Lifecycle.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace quillet {

namespace {
// What a nested loop gives when the application has been told to exit.
constexpr int kLoopRefused = -1;
} // namespace

// The same name is written to the event log and is what logEvent compares against to set complete.
const QString BrowserAutomation::kDocumentComplete = QStringLiteral("WebBrowser1_DocumentComplete");

BrowserAutomation::BrowserAutomation(WebBrowser& browser, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_browser(browser)
    , m_clock(clock)
{
    // Connected before any navigation, so every later browser event updates the flags below.
    connectEvents();
}

void BrowserAutomation::connectEvents()
{
    WebBrowser* b = &m_browser;
    connect(b, &WebBrowser::beforeNavigate, this,
        [this](const QUrl& url) { emit statusPanelText(QStringLiteral("Issuing ") + url.toString()); });
    // The connectEvents slot is connected before the quit connections in waitForDocument, so
    // m_documentCame is already set when that loop wakes and checks it.
    connect(b, &WebBrowser::documentComplete, this, [this](const QUrl& url) {
        m_lastCompleted = url.toString();
        m_documentCame = true;
        emit statusPanelText(m_lastCompleted);
        logEvent(kDocumentComplete);
    });
    connect(b, &WebBrowser::statusTextChange, this, [this](const QString& text) {
        // "Done" is kept off the panel, leaving the address that documentComplete put there.
        if (text != QLatin1String("Done"))
            emit statusPanelText(text);
    });
    connect(b, &WebBrowser::progressChange, this, [this](int progress, int maximum) {
        // Only consistent values reach the progress bar; for example (5, 0) or (-1, 100) are
        // dropped.
        if (maximum > 0 && progress >= 0 && progress <= maximum)
            emit progressChanged(progress, maximum);
    });
    connect(b, &WebBrowser::downloadComplete, this, [this] {
        emit captionReset();
        logEvent(QStringLiteral("WebBrowser1_DownloadComplete"));
    });
    // Each of these events is only logged; through logEvent it also clears complete, because its
    // name is not kDocumentComplete.
    const auto trace = [this, b](auto signal, const char* name) {
        connect(b, signal, this, [this, name] { logEvent(QLatin1String(name)); });
    };
    trace(&WebBrowser::downloadBegin, "WebBrowser1_DownloadBegin");
    trace(&WebBrowser::titleChange, "WebBrowser1_TitleChange");
    trace(&WebBrowser::newWindow, "WebBrowser1_NewWindow2");
    trace(&WebBrowser::clientToHostWindow, "WebBrowser1_ClientToHostWindow");
    trace(&WebBrowser::fileDownload, "WebBrowser1_FileDownload");
    trace(&WebBrowser::dragDrop, "WebBrowser1_DragDrop");
    trace(&WebBrowser::dragOver, "WebBrowser1_DragOver");
    trace(&WebBrowser::validate, "WebBrowser1_Validate");
    // Only the flag is set here; waitForDocument connects engineFailed to its own loop to wake up.
    connect(b, &WebBrowser::engineFailed, this, [this] { m_engineFailed = true; });
}

void BrowserAutomation::logEvent(const QString& name)
{
    // Any later event, such as a title change after the document, clears complete again, so settle
    // goes on waiting.
    setComplete(name == kDocumentComplete);
    emit eventLogged(name);
}

void BrowserAutomation::setComplete(bool complete)
{
    // completeChanged fires only on a real change.
    if (m_complete == complete)
        return;
    m_complete = complete;
    emit completeChanged(complete);
}

BrowserAutomation::WaitEnd BrowserAutomation::sleepUntil(qint64 deadlineMs)
{
    // A timer may fire a little early: sleep again for what is left.
    while (m_clock.monotonicMs() < deadlineMs) {
        if (Lifecycle::ending())
            return WaitEnd::Ending;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // QTimer takes an int, so one sleep is capped at a day; a deadline three days away takes
        // three passes of the loop.
        timer.start(int(std::min<qint64>(deadlineMs - m_clock.monotonicMs(), 24LL * 3600 * 1000)));
        if (loop.exec() == kLoopRefused)
            return WaitEnd::Ending;
    }
    // Checked again after the deadline, so an exit asked for during the last sleep still wins.
    return Lifecycle::ending() ? WaitEnd::Ending : WaitEnd::Done;
}

BrowserAutomation::WaitEnd BrowserAutomation::wait(qint64 milliseconds)
{
    // The deadline is fixed before processEvents, so time spent on pending events counts toward
    // the wait; a negative or zero wait still handles pending events once.
    const qint64 deadline = m_clock.monotonicMs() + std::max<qint64>(0, milliseconds);
    if (Lifecycle::ending())
        return WaitEnd::Ending;
    QCoreApplication::processEvents();
    return sleepUntil(deadline);
}

BrowserAutomation::WaitEnd BrowserAutomation::waitUntil(qint64 monotonicMs)
{
    if (Lifecycle::ending())
        return WaitEnd::Ending;
    return sleepUntil(monotonicMs);
}

void BrowserAutomation::beginNavigation()
{
    emit elapsedPanelText(QString());
    emit eventLogCleared();
    emit navigationWaiting(true);
    // Cleared here so that waitForDocument counts only a document or failure from this load.
    m_lastCompleted.clear();
    m_documentCame = false;
    m_engineFailed = false;
}

BrowserAutomation::WaitEnd BrowserAutomation::waitForDocument()
{
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&m_browser, &WebBrowser::documentComplete, &loop, &QEventLoop::quit);
    connect(&m_browser, &WebBrowser::engineFailed, &loop, &QEventLoop::quit);
    bound.start(m_pageBoundMs);
    bool refused = false;
    // A document that came before the call makes it return Done without entering the loop; the
    // loop is re-entered only while nothing has ended it.
    while (!m_documentCame && !m_engineFailed && !Lifecycle::ending() && bound.isActive() && !refused)
        refused = loop.exec() == kLoopRefused;
    // Ending outranks everything; a document outranks an engine failure; otherwise the bound ran
    // out.
    if (Lifecycle::ending() || refused)
        return WaitEnd::Ending;
    if (m_documentCame)
        return WaitEnd::Done;
    return m_engineFailed ? WaitEnd::EngineFailed : WaitEnd::TimedOut;
}

void BrowserAutomation::endNavigation(qint64 startMs)
{
    emit navigationWaiting(false);
    // Elapsed time runs from the start taken before beginNavigation, so it includes the wait.
    emit elapsedPanelText(elapsedText(m_clock.monotonicMs() - startMs));
}

BrowserAutomation::WaitEnd BrowserAutomation::navigateWait(const QString& address)
{
    if (Lifecycle::ending())
        return WaitEnd::Ending;
    const qint64 start = m_clock.monotonicMs();
    beginNavigation();
    m_browser.navigate(address);
    const WaitEnd end = waitForDocument();
    endNavigation(start);
    return end;
}

BrowserAutomation::Found BrowserAutomation::navigateFind(
    const QString& address, const QString& text, int settleSeconds, int tries)
{
    Found result;
    // With tries of zero or less nothing loads and the result is not found, with end Done.
    for (int attempt = 0; attempt < tries && !result.found; ++attempt) {
        if (Lifecycle::ending()) {
            result.end = WaitEnd::Ending;
            return result;
        }
        const qint64 start = m_clock.monotonicMs();
        beginNavigation();
        m_browser.navigate(address, true);
        // Without this, a complete flag left from the previous page would make settle return at
        // once.
        setComplete(false);
        result.end = waitForDocument();
        endNavigation(start);
        // A timeout does not stop the tries: loading is stopped and the page is searched as it
        // stands.
        if (result.end == WaitEnd::Ending || result.end == WaitEnd::EngineFailed)
            return result;
        if (result.end == WaitEnd::TimedOut)
            m_browser.stopLoading();
        const WaitEnd settled = settle(settleSeconds);
        if (settled != WaitEnd::Done) {
            result.end = settled;
            return result;
        }
        // A page that cannot be searched counts as not found; only an ending program stops the
        // tries then.
        const std::optional<bool> has = pageHasText(text);
        result.found = has.value_or(false);
        if (!has && Lifecycle::ending()) {
            result.end = WaitEnd::Ending;
            return result;
        }
    }
    return result;
}

BrowserAutomation::WaitEnd BrowserAutomation::settle(int seconds)
{
    // Zero seconds returns Done at once.
    for (int i = 0; i < seconds && !m_complete; ++i) {
        const WaitEnd end = wait(1000);
        if (end != WaitEnd::Done)
            return end;
    }
    return WaitEnd::Done;
}

BrowserAutomation::WaitEnd BrowserAutomation::waitForReadyState(int seconds)
{
    const qint64 start = m_clock.monotonicMs();
    // The elapsed test uses <=, so one more wait may start right at the bound.
    while (m_browser.readyState() != WebBrowser::kReadyStateComplete
        && m_clock.monotonicMs() - start <= qint64(seconds) * 1000) {
        const WaitEnd end = wait(1000);
        if (end != WaitEnd::Done)
            return end;
    }
    return WaitEnd::Done;
}

std::optional<bool> BrowserAutomation::pageHasText(const QString& text)
{
    return m_browser.anyElementContains(text);
}

std::optional<quint32> BrowserAutomation::pixelAt(const QPoint& screenPosition)
{
    // Only an X11 display lets the screen itself be read.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(screenPosition);
    if (!screen)
        return std::nullopt;
    // grabWindow(0, …) takes coordinates relative to the screen, so the global position is shifted
    // by the screen's top-left.
    const QPoint local = screenPosition - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1)
        return std::nullopt;
    const QRgb rgb = pixel.pixel(0, 0);
    // For example, red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

} // namespace quillet
