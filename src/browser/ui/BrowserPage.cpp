#include "browser/ui/BrowserPage.h"

#include "common/Lifecycle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEngineScript>
#include <memory>
#include <utility>

namespace quillet {

QString scriptLiteral(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // "[...]" without its brackets.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

namespace {

// An element is found by its name first, then by its id, as forms name their fields.
const char* const kFindElement = "function quilletFind(n) {"
                                 " var byName = document.getElementsByName(n);"
                                 " return byName.length ? byName[0] : document.getElementById(n); }";

QString withFinder(const QString& body)
{
    return QStringLiteral("(function() { %1 %2 })()").arg(QLatin1String(kFindElement), body);
}

} // namespace

BrowserPage::~BrowserPage()
{
    *m_deleting = true;
}

BrowserPage::BrowserPage(QWebEngineProfile& profile, QObject* parent)
    : QWebEnginePage(&profile, parent)
{
    // The order matters: the download ends before the document is reported
    // complete, so "complete" is the last event of a finished load.
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        m_addressReported = false;
        m_readyState = kReadyStateLoading;
        emit downloadBegin();
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = false;
        m_readyState = kReadyStateComplete;
        // A load of the address already shown changes no address, yet it
        // completed a navigation too.
        if (!m_addressReported)
            emit navigateComplete(url());
        emit downloadComplete();
        emit documentComplete(url(), ok);
    });
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        m_addressReported = true;
        emit navigateComplete(url);
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        m_loading = false;
        emit engineFailed();
    });
}

void BrowserPage::navigate(const QString& address, bool bypassCache)
{
    m_postingForm = false;
    QWebEngineHttpRequest request { QUrl(address) };
    if (bypassCache) {
        request.setHeader("Cache-Control", "no-cache");
        request.setHeader("Pragma", "no-cache");
    }
    load(request);
}

// The engine sends no Referer on a load it starts (a Referer header given
// here is dropped) and tells its origin as "null".
void BrowserPage::postForm(const FormPost& post)
{
    QWebEngineHttpRequest request(post.action, QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setPostData(post.body);
    m_postingForm = true;
    load(request);
}

void BrowserPage::stopLoading()
{
    triggerAction(QWebEnginePage::Stop);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& to, NavigationType type, bool isMainFrame)
{
    emit beforeNavigate(to);
    if (!isMainFrame)
        return !m_guard || m_guard(url(), to, false);
    const bool redirect = type == NavigationTypeRedirect;
    const bool redirectedFormPost = redirect && m_followingFormPost;
    // A form this page posts itself is a form submission all the same.
    const bool postedForm = std::exchange(m_postingForm, false) && !redirect;
    if (type == NavigationTypeFormSubmitted || postedForm)
        m_followingFormPost = true;
    else if (!redirect)
        m_followingFormPost = false;
    return !m_guard || m_guard(url(), to, redirectedFormPost);
}

// A page that asks for a new window gets this one: nothing opens behind the
// user's back, and the page still loads.
QWebEnginePage* BrowserPage::createWindow(WebWindowType)
{
    emit newWindow();
    return this;
}

void BrowserPage::javaScriptAlert(const QUrl& origin, const QString& text)
{
    if (!m_silent)
        QWebEnginePage::javaScriptAlert(origin, text);
}

bool BrowserPage::javaScriptConfirm(const QUrl& origin, const QString& text)
{
    return !m_silent && QWebEnginePage::javaScriptConfirm(origin, text);
}

bool BrowserPage::javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result)
{
    return !m_silent && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
}

void BrowserPage::evaluate(const QString& script, Answer answer)
{
    // Shared by the script's callback, the bound and the page's end: whichever
    // comes first answers, the others find it answered.
    struct Pending {
        Answer answer;
        void give(const std::optional<QVariant>& value)
        {
            if (!answer)
                return;
            Answer once = std::move(answer);
            answer = nullptr;
            once(Lifecycle::ending() ? std::nullopt : value);
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    if (Lifecycle::ending()) {
        QTimer::singleShot(0, this, [pending] { pending->give(std::nullopt); });
        return;
    }
    runJavaScript(script, QWebEngineScript::ApplicationWorld, [pending, deleting = m_deleting](const QVariant& value) {
        if (!*deleting)
            pending->give(value);
    });
    QTimer::singleShot(kScriptBoundMs, this, [pending] { pending->give(std::nullopt); });
    connect(this, &BrowserPage::engineFailed, this, [pending] { pending->give(std::nullopt); });
    // A page deleted before the answer: the callback never runs and the timer
    // goes with the page, so the answer comes from here.
    connect(this, &QObject::destroyed, [pending] { pending->give(std::nullopt); });
}

QString BrowserPage::bodyMarkupScript()
{
    return QStringLiteral("document.body ? document.body.innerHTML : ''");
}

QString BrowserPage::pageTextsScript()
{
    return QStringLiteral("document.body ? [document.body.innerHTML, document.body.innerText] : ['', '']");
}

QString BrowserPage::setValueScript(const QString& nameOrId, const QString& value)
{
    return withFinder(QStringLiteral("var e = quilletFind(%1); if (!e) return false; e.value = %2; return true;")
                          .arg(scriptLiteral(nameOrId), scriptLiteral(value)));
}

QString BrowserPage::setCheckedScript(const QString& nameOrId, bool checked)
{
    return withFinder(QStringLiteral("var e = quilletFind(%1); if (!e) return false; e.checked = %2; return true;")
                          .arg(scriptLiteral(nameOrId), checked ? QStringLiteral("true") : QStringLiteral("false")));
}

QString BrowserPage::submitFormScript(const QString& nameOrId)
{
    return withFinder(QStringLiteral("var f = quilletFind(%1); if (!(f instanceof HTMLFormElement)) return false;"
                                     " HTMLFormElement.prototype.submit.call(f); return true;")
                          .arg(scriptLiteral(nameOrId)));
}

QString BrowserPage::submitFormIfMarkedScript(const QString& marker, const QString& formName)
{
    return withFinder(QStringLiteral("if (!document.body || document.body.innerHTML.indexOf(%1) < 0) return 0;"
                                     " var f = quilletFind(%2); if (!(f instanceof HTMLFormElement)) return 2;"
                                     " HTMLFormElement.prototype.submit.call(f); return 1;")
                          .arg(scriptLiteral(marker), scriptLiteral(formName)));
}

QString BrowserPage::readFormScript(const QString& marker, const QString& formName)
{
    // The form's own attributes through the prototype: a field named
    // "action" or "method" hides the form's property of that name. The
    // fields go as submit() sends them: no submitter, document order,
    // duplicates kept.
    return withFinder(QStringLiteral(
        "if (!document.body || document.body.innerHTML.indexOf(%1) < 0) return null;"
        " var f = quilletFind(%2); if (!(f instanceof HTMLFormElement)) return null;"
        " var own = function(n) { return Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, n).get.call(f); };"
        " var target = Element.prototype.getAttribute.call(f, 'target');"
        " if (!target) { var base = document.querySelector('base[target]');"
        "  target = base ? Element.prototype.getAttribute.call(base, 'target') : ''; }"
        " var data = new FormData(f); var plain = true, ascii = true, breaks = false;"
        " data.forEach(function(v, n) { if (typeof v !== 'string') { plain = false; return; }"
        "  if (/[^\\x00-\\x7f]/.test(n + v)) ascii = false; if (/[\\r\\n]/.test(n + v)) breaks = true; });"
        " return { method: own('method'), action: own('action'), enctype: own('enctype'), target: target || '',"
        "  acceptCharset: own('acceptCharset'), charset: document.characterSet, plainFields: plain,"
        "  asciiFields: ascii, lineBreaks: breaks, body: new URLSearchParams(data).toString() };")
                          .arg(scriptLiteral(marker), scriptLiteral(formName)));
}

QString BrowserPage::anyElementContainsScript(const QString& text)
{
    return QStringLiteral("(function(t) { t = t.toLowerCase(); var all = document.all;"
                          " for (var i = 0; i < all.length; ++i) {"
                          "  var e = all[i];"
                          "  if (e && e.innerHTML && e.innerHTML.toLowerCase().indexOf(t) >= 0)"
                          "   return true; }"
                          " return false; })(%1)")
        .arg(scriptLiteral(text));
}

} // namespace quillet
