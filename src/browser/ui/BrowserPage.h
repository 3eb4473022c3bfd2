#pragma once
// One page of the embedded browser: the mini browser's own page, or the page
// of one bid run. Pages share the profile (its cookies, so one sign-in serves
// all). Document access runs scripts in an isolated world and answers through
// a callback, bounded in time: nothing here waits in a nested event loop.
#include "browser/FormPost.h"

#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <functional>
#include <memory>
#include <optional>

namespace quillet {

class BrowserPage final : public QWebEnginePage {
    Q_OBJECT
public:
    // Document ready states (1 loading ... 4 complete); only these two are told apart here.
    static constexpr int kReadyStateLoading = 1;
    static constexpr int kReadyStateComplete = 4;
    // A script that does not answer within this time gives no answer.
    static constexpr int kScriptBoundMs = 10'000;

    // Refuses a navigation when it gives false.
    using NavigationGuard = std::function<bool(const QUrl& from, const QUrl& to, bool redirectedFormPost)>;
    using Answer = std::function<void(const std::optional<QVariant>& value)>;

    explicit BrowserPage(QWebEngineProfile& profile, QObject* parent = nullptr);
    ~BrowserPage() override;

    // Starts loading and returns at once. bypassCache: fetched from the site,
    // never taken from the cache.
    void navigate(const QString& address, bool bypassCache = false);
    // Sends a form read from the page as a POST the browser starts itself, on
    // the page's own session; its answer loads here as the form's would.
    // Returns at once; the load's signals tell the rest. Never sent again.
    void postForm(const FormPost& post);
    void stopLoading();
    // While silent, the page's dialogs are not shown; confirm and prompt are answered "cancel".
    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    bool busy() const { return m_loading; }
    // 0 before the first page, 1 while loading, 4 once complete.
    int readyState() const { return m_readyState; }
    void setNavigationGuard(NavigationGuard guard) { m_guard = std::move(guard); }

    // Runs a script in the isolated world; answer gets its value, or nothing
    // when the page did not answer in time, went away or the program is ending.
    // The answer is called exactly once, never before this returns.
    void evaluate(const QString& script, Answer answer);

    // Scripts for the document, each answering as its comment says.
    // The body's markup (text).
    static QString bodyMarkupScript();
    // The body's markup and its text as the user reads it (a list of two).
    static QString pageTextsScript();
    // Elements by name, then id: true when set, false when there is no such element.
    static QString setValueScript(const QString& nameOrId, const QString& value);
    static QString setCheckedScript(const QString& nameOrId, bool checked);
    // Submits a form as its submit button would: true, or false when it is no form.
    static QString submitFormScript(const QString& nameOrId);
    // 0 when the body has no marker, 1 when the form was submitted, 2 when the marker is there but no form.
    static QString submitFormIfMarkedScript(const QString& marker, const QString& formName);
    // When the body has the marker and the form is a form: what its submit()
    // would send (a map for plainFormPost()); null otherwise.
    static QString readFormScript(const QString& marker, const QString& formName);
    // Does any element's inner markup contain the text, ignoring letter case?
    static QString anyElementContainsScript(const QString& text);

signals:
    // The page's own events: navigation, document and download progress.
    void beforeNavigate(const QUrl& url);
    void navigateComplete(const QUrl& url);
    void documentComplete(const QUrl& url, bool ok);
    void downloadBegin();
    void downloadComplete();
    void newWindow();
    // The page's renderer ended; its waits end at once.
    void engineFailed();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& origin, const QString& text) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override;
    // The page's console is not the program's: nothing of it reaches stderr.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    NavigationGuard m_guard;
    bool m_silent = false;
    bool m_loading = false;
    int m_readyState = 0;
    bool m_followingFormPost = false;
    bool m_postingForm = false; // the next main-frame navigation is postForm()'s
    bool m_addressReported = false; // this load's navigation was reported
    // Set once this page is being deleted: the engine's page then answers the
    // scripts still pending while the callers' pointers to it are not yet
    // cleared; they hear of it from destroyed() instead.
    std::shared_ptr<bool> m_deleting = std::make_shared<bool>(false);
};

// A text as a JavaScript string literal (JSON rules), safe for any content.
QString scriptLiteral(const QString& text);

} // namespace quillet
