/*
 * Puts the control's operations on top of a QWebEngineView. A private Page subclass sends every
 * navigation request through allowNavigation() and the optional guard. It holds back dialogs while
 * silent and drops console messages. The constructor turns the page's load, address, title and
 * renderer signals into the classic events, in the order the control reports them. Document access
 * builds small scripts, quoting every value through scriptLiteral(), and runs them through
 * evaluate(). evaluate() waits in a nested event loop until the answer arrives, a time bound
 * passes or the renderer fails.
 */
#include "bidding/ui/WebBrowser.h"

#include "common/Lifecycle.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <memory>

namespace quillet {

class WebBrowser::Page final : public QWebEnginePage {
public:
    // The browser is the page's QObject parent, so the page is destroyed with the view.
    Page(QWebEngineProfile& profile, WebBrowser& browser)
        : QWebEnginePage(&profile, &browser)
        , m_browser(browser)
    {
    }

protected:
    // Top-level loads and frame loads alike pass through here.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_browser.allowNavigation(url, type, isMainFrame);
    }

    // A page that asks for a new window gets this one: nothing opens behind
    // the user's back, and the page still loads.
    QWebEnginePage* createWindow(WebWindowType) override
    {
        emit m_browser.newWindow();
        // The new window's content then loads into this same page.
        return this;
    }

    void javaScriptAlert(const QUrl& origin, const QString& text) override
    {
        // A silent page's alert is dropped without being shown.
        if (!m_browser.silent())
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override
    {
        // Short-circuits while silent, so the base dialog is never opened and the answer is false.
        return !m_browser.silent() && QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override
    {
        // While silent, result is left as it was and the prompt counts as cancelled.
        return !m_browser.silent() && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }
    // The page's console is not the program's: nothing of it reaches stderr.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    WebBrowser& m_browser;
};

// A one-element JSON array is serialized and its brackets cut off, leaving a quoted, escaped
// string: a"b becomes ["a\"b"] and then "a\"b".
QString scriptLiteral(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // "[...]" without its brackets.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

namespace {

// The classic collection of all elements answers a name as well as an id.
const char* const kFindElement = "function quilletFind(n) {"
                                 " var byName = document.getElementsByName(n);"
                                 " return byName.length ? byName[0] : document.getElementById(n); }";

// The immediately called function makes "return" legal in body and keeps quilletFind local to this
// one script.
QString withFinder(const QString& body)
{
    return QStringLiteral("(function() { %1 %2 })()").arg(QLatin1String(kFindElement), body);
}

} // namespace

WebBrowser::WebBrowser(QWebEngineProfile& profile, QWidget* parent)
    : QWebEngineView(parent)
    , m_page(new Page(profile, *this))
{
    setObjectName(QStringLiteral("WebBrowser1"));
    // From here on the view shows this page, and every signal below comes from it.
    setPage(m_page);
    // The order matters: the download ends before the document is reported
    // complete, so "complete" is the last event of a finished load.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        // Cleared so loadFinished can tell whether this load changed the address.
        m_addressReported = false;
        m_readyState = kReadyStateLoading;
        emit downloadBegin();
    });
    // Qt reports progress as a percentage, hence the fixed maximum of 100.
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int progress) { emit progressChange(progress, 100); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = false;
        m_readyState = kReadyStateComplete;
        // A load of the address already shown changes no address, yet it
        // completed a navigation too.
        if (!m_addressReported)
            emit navigateComplete(url());
        emit downloadComplete();
        // Failed loads complete too; ok tells them apart.
        emit documentComplete(url(), ok);
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, &WebBrowser::titleChange);
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        // Any address change during the load counts as its reported navigation.
        m_addressReported = true;
        emit navigateComplete(url);
    });
    connect(m_page, &QWebEnginePage::linkHovered, this, &WebBrowser::statusTextChange);
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this, [this] { emit clientToHostWindow(); });
    // A dead renderer ends the load with no loadFinished, and evaluate() stops waiting on
    // engineFailed.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        m_loading = false;
        emit engineFailed();
    });
    // The profile can serve other pages too, hence the page check in onDownloadRequested().
    connect(&profile, &QWebEngineProfile::downloadRequested, this, &WebBrowser::onDownloadRequested);
    // Application-wide focus changes are watched, so leaving the view for any widget outside it is
    // seen.
    connect(qApp, &QApplication::focusChanged, this, &WebBrowser::onFocusChanged);
}

// The page is a child of the view and goes with it, before the profile.
WebBrowser::~WebBrowser() = default;

void WebBrowser::navigate(const QString& address, bool bypassCache)
{
    QWebEngineHttpRequest request { QUrl(address) };
    if (bypassCache) {
        // Both headers are sent, covering caches that heed either one.
        request.setHeader("Cache-Control", "no-cache");
        request.setHeader("Pragma", "no-cache");
    }
    m_page->load(request);
}

void WebBrowser::stopLoading()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

// beforeNavigate is emitted for every request, refused ones included.
bool WebBrowser::allowNavigation(const QUrl& to, int type, bool isMainFrame)
{
    emit beforeNavigate(to);
    // Frame loads never count as redirected form posts and leave the form-post tracking untouched.
    if (!isMainFrame)
        return !m_guard || m_guard(url(), to, false);
    const bool redirect = type == QWebEnginePage::NavigationTypeRedirect;
    // Computed before the flag is updated: a submission reports false, and each redirect after it
    // reports true. Submit, redirect, redirect, link gives false, true, true, false.
    const bool redirectedFormPost = redirect && m_followingFormPost;
    if (type == QWebEnginePage::NavigationTypeFormSubmitted)
        m_followingFormPost = true;
    else if (!redirect)
        m_followingFormPost = false;
    // With no guard set, every navigation is allowed.
    return !m_guard || m_guard(url(), to, redirectedFormPost);
}

// Downloads are never accepted: the request is only reported.
void WebBrowser::onDownloadRequested(QWebEngineDownloadRequest* download)
{
    // Requests from other pages on the shared profile are not reported.
    if (download && download->page() == m_page)
        emit fileDownload();
}

void WebBrowser::onFocusChanged(QWidget* old, QWidget* now)
{
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    // Fires only when focus moves from the view or a child to somewhere outside, including to no
    // widget at all.
    if (inside(old) && !inside(now))
        emit validate();
}

void WebBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    // Each drag event is first handled by the view, then reported.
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

std::optional<QVariant> WebBrowser::evaluate(const QString& script)
{
    // While ending, no script is run at all.
    if (Lifecycle::ending())
        return std::nullopt;
    // Shared with the callback, which may run after this wait has given up.
    struct Answer {
        bool arrived = false;
        QVariant value;
        QPointer<QEventLoop> loop;
    };
    // Shared ownership keeps Answer alive for a callback that runs after this function has
    // returned.
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        if (answer->loop)
            answer->loop->quit();
    });
    // Skips the wait when the callback already ran during runJavaScript().
    if (!answer->arrived) {
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &WebBrowser::engineFailed, &loop, &QEventLoop::quit);
        bound.start(kScriptBoundMs);
        // The nested loop handles other events while it waits, so other slots of this program can
        // run before evaluate() returns.
        loop.exec();
    }
    // A late callback then writes only into Answer and quits no loop.
    answer->loop = nullptr;
    // A late answer is discarded; ending is checked again because it may have begun during the
    // wait.
    if (!answer->arrived || Lifecycle::ending())
        return std::nullopt;
    return answer->value;
}

std::optional<QString> WebBrowser::bodyMarkup()
{
    // A document without a body gives an empty string, not nothing.
    const auto value = evaluate(QStringLiteral("document.body ? document.body.innerHTML : ''"));
    if (!value)
        return std::nullopt;
    return value->toString();
}

std::optional<bool> WebBrowser::setElementValue(const QString& nameOrId, const QString& value)
{
    // Both the name and the value are quoted, so any text is taken as data and not as script.
    const auto result = evaluate(withFinder(QStringLiteral("var e = quilletFind(%1); if (!e) return false;"
                                                           " e.value = %2; return true;")
                                                .arg(scriptLiteral(nameOrId), scriptLiteral(value))));
    if (!result)
        return std::nullopt;
    return result->toBool();
}

std::optional<bool> WebBrowser::setElementChecked(const QString& nameOrId, bool checked)
{
    // The checked state is passed as a bare JavaScript boolean.
    const auto result = evaluate(
        withFinder(QStringLiteral("var e = quilletFind(%1); if (!e) return false;"
                                  " e.checked = %2; return true;")
                       .arg(scriptLiteral(nameOrId), checked ? QStringLiteral("true") : QStringLiteral("false"))));
    if (!result)
        return std::nullopt;
    return result->toBool();
}

std::optional<bool> WebBrowser::submitForm(const QString& nameOrId)
{
    // The prototype's submit is called because a form control named "submit" can hide the form's
    // own submit method. An element found by name that is not a form gives false.
    const auto result = evaluate(withFinder(QStringLiteral("var f = quilletFind(%1);"
                                                           " if (!(f instanceof HTMLFormElement)) return false;"
                                                           " HTMLFormElement.prototype.submit.call(f); return true;")
                                                .arg(scriptLiteral(nameOrId))));
    if (!result)
        return std::nullopt;
    return result->toBool();
}

std::optional<WebBrowser::MarkedSubmit> WebBrowser::submitFormIfMarked(const QString& marker, const QString& formName)
{
    // Returns 0 with no marker, 2 with no such form and 1 once submitted; the marker is matched
    // case-sensitively in the body's markup.
    const auto result
        = evaluate(withFinder(QStringLiteral("if (!document.body || document.body.innerHTML.indexOf(%1) < 0) return 0;"
                                             " var f = quilletFind(%2); if (!(f instanceof HTMLFormElement)) return 2;"
                                             " HTMLFormElement.prototype.submit.call(f); return 1;")
                                  .arg(scriptLiteral(marker), scriptLiteral(formName))));
    if (!result)
        return std::nullopt;
    switch (result->toInt()) {
    case 0:
        return MarkedSubmit::NoMarker;
    case 1:
        return MarkedSubmit::Submitted;
    // Any answer other than 0 or 1, such as 2, counts as no such form.
    default:
        return MarkedSubmit::NoSuchForm;
    }
}

std::optional<bool> WebBrowser::anyElementContains(const QString& text)
{
    // document.all lists the root element first, and its inner markup covers head and body, so the
    // answer is true whenever the text appears anywhere in the document's markup. Both texts are
    // lowercased before comparing.
    const auto result = evaluate(QStringLiteral("(function(t) { t = t.toLowerCase(); var all = document.all;"
                                                " for (var i = 0; i < all.length; ++i) {"
                                                "  var e = all[i];"
                                                "  if (e && e.innerHTML && e.innerHTML.toLowerCase().indexOf(t) >= 0)"
                                                "   return true; }"
                                                " return false; })(%1)")
                                     .arg(scriptLiteral(text)));
    if (!result)
        return std::nullopt;
    return result->toBool();
}

} // namespace quillet
