#pragma once
// The embedded web browser's view: shows one page at a time (its own, or the
// page of the bid run whose moment is next) and tells that page's events:
// navigation, document complete, progress.
#include "browser/ui/BrowserPage.h"

#include <QList>
#include <QMetaObject>
#include <QWebEngineView>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace quillet {

class WebBrowser final : public QWebEngineView {
    Q_OBJECT
public:
    static constexpr int kReadyStateLoading = BrowserPage::kReadyStateLoading;
    static constexpr int kReadyStateComplete = BrowserPage::kReadyStateComplete;
    using NavigationGuard = BrowserPage::NavigationGuard;

    explicit WebBrowser(QWebEngineProfile& profile, QWidget* parent = nullptr);
    ~WebBrowser() override;

    // The view's own page, used when no run's page is shown.
    BrowserPage& ownPage() { return *m_ownPage; }
    // The page shown now.
    BrowserPage& shownPage() { return *m_shown; }
    // Shows that page (null: the view's own); its events are told from now on.
    void showPage(BrowserPage* page);

    // On the shown page.
    void navigate(const QString& address, bool bypassCache = false) { m_shown->navigate(address, bypassCache); }
    void stopLoading() { m_shown->stopLoading(); }
    bool busy() const { return m_shown->busy(); }
    int readyState() const { return m_shown->readyState(); }
    QString locationUrl() const { return m_shown->url().toString(); }
    // The own page's guard and silence; run pages have their own.
    void setNavigationGuard(NavigationGuard guard) { m_ownPage->setNavigationGuard(std::move(guard)); }
    void setSilent(bool silent) { m_ownPage->setSilent(silent); }

signals:
    // The shown page's events.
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
    void engineFailed();

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void tellEventsOf(BrowserPage* page);
    void onDownloadRequested(QWebEngineDownloadRequest* download);
    void onFocusChanged(QWidget* old, QWidget* now);

    BrowserPage* m_ownPage;
    BrowserPage* m_shown;
    QList<QMetaObject::Connection> m_pageConnections;
};

} // namespace quillet
