/*
 * Shows either the view's own page or a run's page given to showPage(), and re-emits the events of
 * the shown page only: tellEventsOf() drops the connections to the previous page before connecting
 * the next one. After construction m_shown points at a live page, because the constructor shows
 * the own page and a run's page destroyed while shown hands the view back to the own page.
 * Downloads requested by the shown page, focus leaving the view and drags over it are reported as
 * signals.
 */
#include "browser/ui/WebBrowser.h"

#include <QApplication>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace quillet {

WebBrowser::WebBrowser(QWebEngineProfile& profile, QWidget* parent)
    : QWebEngineView(parent)
    , m_ownPage(new BrowserPage(profile, this))
    , m_shown(nullptr)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    setAccessibleName(tr("Web page"));
    // m_shown starts null, so this call never returns early: it sets the own page and wires its
    // events.
    showPage(nullptr);
    connect(&profile, &QWebEngineProfile::downloadRequested, this, &WebBrowser::onDownloadRequested);
    // Focus changes anywhere in the application arrive here; onFocusChanged() keeps only those
    // leaving the view.
    connect(qApp, &QApplication::focusChanged, this, &WebBrowser::onFocusChanged);
}

// The own page is a child of the view and goes with it, before the profile.
WebBrowser::~WebBrowser()
{
    for (const auto& c : m_pageConnections)
        disconnect(c);
}

bool WebBrowser::event(QEvent* event)
{
    // The engine draws the page in a child that takes the focus for the view:
    // it carries the view's name for screen readers.
    if (event->type() == QEvent::ChildPolished) {
        if (QWidget* drawn = focusProxy(); drawn && drawn->accessibleName().isEmpty())
            drawn->setAccessibleName(accessibleName());
    }
    return QWebEngineView::event(event);
}

void WebBrowser::showPage(BrowserPage* page)
{
    BrowserPage* next = page ? page : m_ownPage;
    // Showing the same page again keeps its connections and changes nothing.
    if (next == m_shown)
        return;
    m_shown = next;
    tellEventsOf(next);
    setPage(next);
    // A run's page that goes away while shown gives the view its own back.
    if (next != m_ownPage) {
        // Added after tellEventsOf() has cleared the list, so the next switch disconnects this
        // watch as well.
        m_pageConnections << connect(next, &QObject::destroyed, this, [this, next] {
            if (m_shown == next) {
                // Cleared first so the equality check in showPage() cannot match the page being
                // destroyed; showPage() then sets the own page.
                m_shown = nullptr;
                showPage(nullptr);
            }
        });
    }
}

void WebBrowser::tellEventsOf(BrowserPage* page)
{
    for (const auto& c : m_pageConnections)
        disconnect(c);
    m_pageConnections.clear();
    auto& c = m_pageConnections;
    c << connect(page, &BrowserPage::beforeNavigate, this, &WebBrowser::beforeNavigate);
    c << connect(page, &BrowserPage::documentComplete, this, &WebBrowser::documentComplete);
    c << connect(page, &BrowserPage::downloadBegin, this, &WebBrowser::downloadBegin);
    c << connect(page, &BrowserPage::downloadComplete, this, &WebBrowser::downloadComplete);
    c << connect(
        page, &QWebEnginePage::loadProgress, this, [this](int progress) { emit progressChange(progress, 100); });
    c << connect(page, &QWebEnginePage::titleChanged, this, &WebBrowser::titleChange);
    c << connect(page, &BrowserPage::navigateComplete, this, &WebBrowser::navigateComplete);
    c << connect(page, &QWebEnginePage::linkHovered, this, &WebBrowser::statusTextChange);
    c << connect(page, &QWebEnginePage::geometryChangeRequested, this, [this] { emit clientToHostWindow(); });
    c << connect(page, &BrowserPage::newWindow, this, &WebBrowser::newWindow);
    c << connect(page, &BrowserPage::engineFailed, this, &WebBrowser::engineFailed);
}

// Downloads are never accepted: the request is only reported.
void WebBrowser::onDownloadRequested(QWebEngineDownloadRequest* download)
{
    // Only requests from the shown page are reported; those of hidden run pages are not.
    if (download && download->page() == m_shown)
        emit fileDownload();
}

void WebBrowser::onFocusChanged(QWidget* old, QWidget* now)
{
    // A widget counts as inside when it is the view or any descendant, such as the engine's
    // drawing child. Focus moving from that child to the address box emits validate(); moving
    // between widgets inside emits nothing.
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (inside(old) && !inside(now))
        emit validate();
}

void WebBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    QWebEngineView::dragEnterEvent(event);
    emit dragOver();
}

void WebBrowser::dragMoveEvent(QDragMoveEvent* event)
{
    QWebEngineView::dragMoveEvent(event);
    emit dragOver();
}

void WebBrowser::dropEvent(QDropEvent* event)
{
    QWebEngineView::dropEvent(event);
    emit dragDrop();
}

} // namespace quillet
