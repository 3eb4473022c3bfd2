#pragma once
// The embedded browser, started at the first page it must show. Making its
// profile starts the engine's processes (some 20 MiB), and no page is shown
// before a bid run, a sign-in renewal or the mini browser needs one: until
// then neither the profile nor the mini browser window exists. Once started
// the browser stays for the rest of the run.
#include <QObject>
#include <memory>

class QNetworkCookieJar;
class QWebEngineProfile;

namespace quillet {

class BrowserCookieMirror;
class MiniBrowserWindow;

class BrowserOnDemand final : public QObject {
    Q_OBJECT
public:
    // The browser's cookies go to jar from the moment it starts.
    explicit BrowserOnDemand(QNetworkCookieJar& jar, QObject* parent = nullptr);
    ~BrowserOnDemand() override;

    // Both start the browser when it has not started yet.
    QWebEngineProfile& profile();
    MiniBrowserWindow& window();
    // The window once the browser has started; null before.
    MiniBrowserWindow* startedWindow() const { return m_window.get(); }

signals:
    // The browser has just started: the window is there to be wired.
    void started(MiniBrowserWindow* window);

private:
    void start();

    QNetworkCookieJar& m_jar;
    // Pages go before their profile: the window is declared after it.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<MiniBrowserWindow> m_window;
    std::unique_ptr<BrowserCookieMirror> m_cookieMirror;
};

} // namespace quillet
