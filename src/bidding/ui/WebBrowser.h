#pragma once
// The embedded web browser through which the program signs in and bids: a
// QWebEngineView with the operations and events of a classic browser control.
// Document access runs scripts in the page's isolated world and waits for
// their answer in a nested event loop, bounded in time.
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>
#include <functional>
#include <optional>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace quillet {

class WebBrowser final : public QWebEngineView {
    Q_OBJECT
public:
    // The classic ready states; only these two are told apart here.
    static constexpr int kReadyStateLoading = 1;
    static constexpr int kReadyStateComplete = 4;
    // A script that does not answer within this time gives no answer.
    static constexpr int kScriptBoundMs = 10'000;

    // Refuses a navigation when it gives false.
    using NavigationGuard = std::function<bool(const QUrl& from, const QUrl& to, bool redirectedFormPost)>;

    explicit WebBrowser(QWebEngineProfile& profile, QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Starts loading and returns at once. bypassCache: the page is fetched
    // from the site, never taken from the cache.
    void navigate(const QString& address, bool bypassCache = false);
    void stopLoading();
    // While silent, the page's dialogs (alert, confirm, prompt) are not shown;
    // confirm and prompt are answered "cancel".
    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    bool busy() const { return m_loading; }
    // 0 before the first page, 1 while loading, 4 once complete.
    int readyState() const { return m_readyState; }
    QString locationUrl() const { return url().toString(); }
    void setNavigationGuard(NavigationGuard guard) { m_guard = std::move(guard); }

    // The document. Each gives nothing when the page did not answer in time,
    // the engine failed or the program is ending.
    std::optional<QString> bodyMarkup();
    // Elements are found by name, then by id. false: no such element.
    std::optional<bool> setElementValue(const QString& nameOrId, const QString& value);
    std::optional<bool> setElementChecked(const QString& nameOrId, bool checked);
    // Submits a form as its submit button would (the form's own scripts do not run).
    std::optional<bool> submitForm(const QString& nameOrId);
    // Walks every element of the page in document order: does one's inner
    // markup contain text, ignoring letter case?
    std::optional<bool> anyElementContains(const QString& text);
    // When the body's markup contains marker, submits the form named formName.
    enum class MarkedSubmit { NoMarker, Submitted, NoSuchForm };
    std::optional<MarkedSubmit> submitFormIfMarked(const QString& marker, const QString& formName);

    // Runs a script in the isolated world and waits for its result.
    std::optional<QVariant> evaluate(const QString& script);

signals:
    // The classic control's events.
    void beforeNavigate(const QUrl& url);
    void documentComplete(const QUrl& url, bool ok);
    void downloadBegin();
    void downloadComplete();
    void progressChange(int progress, int maximum);
    void titleChange(const QString& title);
    void navigateComplete(const QUrl& url);
    void statusTextChange(const QString& text);
    void newWindow();
    void clientToHostWindow();
    void fileDownload();
    void dragOver();
    void dragDrop();
    void validate();
    // The page's renderer ended; waits on this page end at once.
    void engineFailed();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Page;
    friend class Page;

    bool allowNavigation(const QUrl& to, int type, bool isMainFrame);
    void onDownloadRequested(QWebEngineDownloadRequest* download);
    void onFocusChanged(QWidget* old, QWidget* now);

    Page* m_page;
    NavigationGuard m_guard;
    bool m_silent = false;
    bool m_loading = false;
    int m_readyState = 0;
    bool m_followingFormPost = false;
    bool m_addressReported = false; // this load's navigation was reported
};

// A text as a JavaScript string literal (JSON rules), safe for any content.
QString scriptLiteral(const QString& text);

} // namespace quillet
